/*
 * Owns an SDL window with its OpenGL context and translates SDL's events into calls on the input
 * layer. Opening tries a desktop profile, then an ES one, and hands out a window only once a
 * context exists. After that a frame pumps events, draws and swaps. Pumping drains SDL's queue,
 * reports closing and resizing to the caller, and passes device input on in the screen's
 * coordinates. The SDL handles sit in one private struct whose destructor releases them, so a
 * failed opening and a normal close clean up the same way.
 */
#include "platform/app/window_sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace bayline::app {

// Made only after SDL_Init has succeeded, since its destructor shuts SDL down. Handles stay null
// until opened, so a half-built one can be destroyed too.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Keyed by joystick instance id, the id that removal events carry; a device index would shift
    // as pads come and go.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    SDL_Sensor* accelerometer = nullptr;
    // The last swap interval asked for, 0 or 1; -1 makes the first setVSync call reach the driver
    // whichever value it wants.
    int vsync = -1;
    bool vsyncTaken = false;

    // Everything opened through SDL goes before SDL_Quit, and the context goes before the window
    // it was made for.
    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

namespace {

// Must run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes. The reset clears what an earlier try had set.
void requestContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Anti-aliasing is drawn offscreen, so the game can change it while running.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

// Empty for keys the game has no name for, which pump then drops. The three ranges are mapped by
// offset, so Key must keep its letters, digits and function keys consecutive and in SDL's order:
// SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
std::optional<input::Key> keyFromSdl(SDL_Keycode k) {
    using input::Key;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;   // a phone's back button is the back key
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

// Scales a raw axis to -1..1. The clamp is for the lowest value: -32768 / 32767 falls just below
// -1. A stick pushed fully up reports y = -32768 and comes out as 1; triggers and stick x keep
// their sign.
float padAxisValue(int axis, Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL reports stick y growing downwards; the input layer has up positive.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return -v;
    return v;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::open(const WindowSettings& settings) {
    // Fingers arrive as touches; mouse events SDL would make from them (and back) would
    // count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as an SDLK_AC_BACK key event, which keyFromSdl turns into
    // Escape, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return Error{fmt::format("cannot start the window system: {} (no display? run under xvfb-run, or use --headless)",
                                 SDL_GetError())};
    // From here on, every early return releases what was opened through Impl's destructor.
    auto impl = std::make_unique<Impl>();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::string failure;
    // Desktop core 3.3 first, then ES 3.0. The window is made anew for each try because its
    // attributes are fixed at creation. If both fail, the error reported is that of the second.
    for (bool es : {false, true}) {
        requestContext(es);
        impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, settings.size.x), std::max(1, settings.size.y), flags);
        if (!impl->window) {
            failure = fmt::format("cannot open the game window: {}", SDL_GetError());
            continue;
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) break;
        failure = fmt::format("no OpenGL 3.3 core or OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    if (!impl->context) return Error{failure};
    SDL_GL_MakeCurrent(impl->window, impl->context);

    // The accelerometer is optional: without a sensor subsystem or a matching device the pointer
    // stays null and the window opens all the same. A sensor that fails to open leaves the search
    // going to the next.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int i = 0; i < SDL_NumSensors() && !impl->accelerometer; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) impl->accelerometer = SDL_SensorOpen(i);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    // Pixels, unlike SDL_GetWindowSize, which counts window points. At least 1 by 1 is returned,
    // so callers never see an empty drawable.
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

// Asked of SDL each time rather than remembered, so it stays right when a switch fails.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool fullscreen) {
    if (fullscreen == this->fullscreen()) return;
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn("app", "cannot switch {} full screen: {}", fullscreen ? "to" : "from", SDL_GetError());
}

// Sizes here are window points, not drawable pixels. Asking for the current size does nothing.
void Window::setSize(glm::ivec2 size) {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w != size.x || h != size.y) SDL_SetWindowSize(impl_->window, std::max(1, size.x), std::max(1, size.y));
}

// Cheap to call every frame: the driver is asked, and a refusal logged, only when the wanted value
// changes. Until then the earlier answer is returned, so a refused setting is not tried again.
// Counts above 1 are treated as 1.
bool Window::setVSync(int count) {
    const int wanted = count > 0 ? 1 : 0;
    if (wanted == impl_->vsync) return impl_->vsyncTaken;
    impl_->vsync = wanted;
    impl_->vsyncTaken = SDL_GL_SetSwapInterval(wanted) == 0;
    if (!impl_->vsyncTaken) log::info("app", "vertical sync {} refused by the driver", wanted ? "on" : "off");
    return impl_->vsyncTaken;
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

void Window::rumble() {
    // Low and high frequency motor strengths out of 0xFFFF, for 250 ms. The result is ignored, so
    // a pad that cannot rumble is passed over.
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerRumble(pad, 0xA000, 0xC000, 250);
}

bool Window::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log::warn("app", "could not open {}: {}", url, SDL_GetError());
    return false;
}

bool Window::hasTouchScreen() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

// With a null input the queue is still drained, and closing, resizing and controllers coming or
// going are still handled; only device input is discarded.
WindowEvents Window::pump(input::Input* input, glm::ivec2 screen) {
    WindowEvents seen;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    // Window points -> screen pixels from the bottom left (the screen may be drawn at
    // another resolution than the window has).
    auto toScreen = [&](float x, float y) {
        // With a 1280x720 window and a 1920x1080 screen, the point (320, 180) becomes (480, 810):
        // x is scaled by 1.5, and y is scaled to 270 and then taken from 1080.
        return glm::vec2(x * screen.x / std::max(1, windowW), static_cast<float>(screen.y) - y * screen.y / std::max(1, windowH));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: seen.quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) seen.resized = true;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // When a pad is added, which is a device index; when one is removed, it is an
                // instance id. Hence the lookup of the instance id before storing.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    log::info("app", "game controller \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = impl_->pads.find(e.cdevice.which); it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                    // Nothing stays held on a pad that is gone.
                    if (input) {
                        for (std::size_t b = 0; b < input::kGamepadButtonCount; ++b)
                            input->setGamepadButton(static_cast<input::GamepadButton>(b), false);
                        for (std::size_t a = 0; a < input::kGamepadAxisCount; ++a)
                            input->setGamepadAxis(static_cast<input::GamepadAxis>(a), 0.0f);
                    }
                }
                break;
            default: break;
        }
        if (!input) continue;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is not a new press.
                if (e.key.repeat) break;
                if (auto key = keyFromSdl(e.key.keysym.sym)) input->setKeyState(*key, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input->setMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // The input layer numbers buttons left 0, right 1, middle 2, while SDL puts the
                // middle one second. Further buttons give -1 and are ignored.
                const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                                 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (button < 0) break;
                // The position goes first, so the press lands where the pointer is even if no
                // motion event came before it.
                input->setMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                input->setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Undoes a system's reversed scrolling, so the same wheel turn gives the same sign
                // either way.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input->addScroll(glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const auto phase = e.type == SDL_FINGERDOWN ? input::PointerPhase::Down
                                 : e.type == SDL_FINGERUP   ? input::PointerPhase::Up
                                                            : input::PointerPhase::Move;
                // Finger positions are parts of the window, from its top left.
                const glm::vec2 at(e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y);
                input->queueTouch(phase, static_cast<std::int64_t>(e.tfinger.fingerId), at);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // SDL's button number is used directly as a GamepadButton, so the two must keep
                // the same order; numbers beyond the count are dropped. The pad's id is not passed
                // on, so all pads drive one shared set of buttons and axes.
                if (e.cbutton.button < input::kGamepadButtonCount)
                    input->setGamepadButton(static_cast<input::GamepadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis < input::kGamepadAxisCount)
                    input->setGamepadAxis(static_cast<input::GamepadAxis>(e.caxis.axis), padAxisValue(e.caxis.axis, e.caxis.value));
                break;
            case SDL_SENSORUPDATE:
                if (impl_->accelerometer && e.sensor.which == SDL_SensorGetInstanceID(impl_->accelerometer)) {
                    // SDL gives m/s^2 with gravity pointing away from the ground; the game
                    // reads g with a device lying face up at (0, 0, -1).
                    const glm::vec3 reading(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
                    input->setSensorAcceleration(-reading / SDL_STANDARD_GRAVITY);
                }
                break;
            default: break;
        }
    }
    return seen;
}

}  // namespace bayline::app
