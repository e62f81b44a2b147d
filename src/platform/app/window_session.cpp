#include "platform/app/window_session.hpp"

#include "platform/app/console.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::app {

WindowSession::WindowSession(const Options& options, std::unique_ptr<Window> window)
    : options_(options), window_(std::move(window)) {}

Result<std::unique_ptr<WindowSession>> WindowSession::open(const Options& options,
                                                           const std::vector<ModuleInstaller>& modules,
                                                           const HostHooks& hooks) {
    WindowSettings settings;
    settings.size = {options.width, options.height};
    settings.fullscreen = options.fullscreen;
    auto opened = Window::open(settings);
    if (!opened) return Error{opened.error()};
    std::unique_ptr<WindowSession> session(new WindowSession(options, std::move(opened).value()));
    WindowSession& s = *session;
    s.host_ = std::make_unique<GameHost>(options, modules, hooks);
    Runtime& runtime = s.host_->runtime();
    // A window always draws: modules that registered only the render components get the
    // renderer here.
    s.renderer_ = runtime.service<render::Renderer>();
    if (!s.renderer_) s.renderer_ = &runtime.addService(std::make_unique<render::Renderer>(runtime));
    s.system_ = runtime.service<render::RenderSystem>();
    s.ui_ = runtime.service<ui::UiSystem>();
    s.input_ = runtime.service<input::Input>();
    // The device services of a desktop: a controller rumble for vibration, the system
    // browser. A runner may put others in their place.
    if (auto* device = runtime.service<device::Device>())
        device->setBackend({.vibrate = [&w = *s.window_] { w.rumble(); },
                            .openUrl = [](const std::string& url) { return Window::openUrl(url); }});
    if (s.input_ && Window::hasTouchScreen() && !options.replay) s.input_->setTouchScreen(true);
    if (auto r = s.renderer_->attachContext(); !r) return Error{fmt::format("cannot draw: {}", r.error())};
    s.attached_ = true;
    s.startScreen();
    // A recording keeps the measured deltas, so a player's run replays as it was played.
    s.fixedDelta_ = options.script || options.screenshot;
    s.playerInput_ = !options.script && !options.replay;
    return session;
}

WindowSession::~WindowSession() {
    if (attached_) renderer_->detachContext();
}

Runtime& WindowSession::runtime() { return host_->runtime(); }

Result<void> WindowSession::start() {
    if (options_.record)
        if (auto r = recorder_.start(*options_.record, *host_, options_.scene); !r)
            return Error{fmt::format("cannot record: {}", r.error())};
    if (auto r = host_->start(options_.scene); !r) return Error{fmt::format("cannot start: {}", r.error())};
    return {};
}

void WindowSession::frame(float dt, bool drawn) {
    const WindowEvents events = window_->pump(playerInput_ ? input_ : nullptr, screen());
    if (events.quit) runtime().requestQuit();
    if (events.resized) windowResized();
    followGame();
    // Repeatable runs never wait for the display.
    const int vsync = fixedDelta_ || !system_ ? 0 : system_->settings().vSyncCount;
    paceByHand_ = !window_->setVSync(vsync) && vsync > 0;
    if (!drawn) {
        renderer_->setDrawing(false);
        host_->frame(dt);
        renderer_->setDrawing(true);
        return;
    }
    host_->frame(dt);
    window_->swap();
}

void WindowSession::redraw() {
    renderer_->drawAgain();
    window_->swap();
}

// The window, the render service's screen and the UI's screen are kept in step: the game
// sets a resolution through the render service, the player resizes the window. The game
// starts at the window's size (the whole display when full screen).
void WindowSession::startScreen() {
    const glm::ivec2 drawable = window_->drawableSize();
    // A desktop started windowed stays a window whatever resolution the game picks.
    if (system_) system_->setKeepWindow(options_.windowed && !options_.fullscreen);
    if (system_) system_->setResolution(drawable.x, drawable.y, window_->fullscreen());
    windowResized();
}

void WindowSession::windowResized() {
    const glm::ivec2 drawable = window_->drawableSize();
    renderer_->setDrawableSize(drawable);
    // Full screen keeps the resolution the game chose and stretches it over the display.
    if (system_ && !window_->fullscreen() && drawable != system_->screenSize())
        system_->setResolution(drawable.x, drawable.y, false);
    applied_ = screen();
    if (ui_) ui_->setScreenSize(glm::vec2(applied_));
}

// Before each frame: a resolution the game asked for since reaches the window.
void WindowSession::followGame() {
    if (!system_) return;
    if (system_->fullScreen() != window_->fullscreen()) window_->setFullscreen(system_->fullScreen());
    if (system_->screenSize() != applied_) {
        applied_ = system_->screenSize();
        if (!window_->fullscreen()) window_->setSize(applied_);
        renderer_->setDrawableSize(window_->drawableSize());
    }
    if (ui_) ui_->setScreenSize(glm::vec2(applied_));
}

glm::ivec2 WindowSession::screen() const { return system_ ? system_->screenSize() : window_->drawableSize(); }

Result<void> WindowSession::writeScreenshot(const std::filesystem::path& file) {
    auto frame = renderer_->captureFrame();
    if (!frame) return Error{frame.error()};
    return render::writeImageFile(file, frame.value());
}

void WindowSession::addScreenshotCommand(Console& console) {
    console.addCommand("screenshot", [this](const std::vector<std::string>& args) -> Result<Value> {
        if (args.size() != 1) return Error{"expected: screenshot FILE"};
        if (auto r = writeScreenshot(args[0]); !r) return Error{r.error()};
        return Value();
    }, false);
}

}  // namespace bayline::app
