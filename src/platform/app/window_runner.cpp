#include "platform/app/window_runner.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/app/console.hpp"
#include "platform/app/record_replay.hpp"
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

namespace {

constexpr float kLongestFrame = 0.25f;   // seconds; a stall (a dragged window) counts no more
constexpr auto kDisplayFrame = std::chrono::microseconds(16667);   // paced by hand when vsync is refused

// Keeps the window, the render service's screen and the UI's screen in step: the game
// sets a resolution through the render service, the player resizes the window.
class ScreenSync {
public:
    ScreenSync(Window& window, Runtime& runtime)
        : window_(window),
          system_(runtime.service<render::RenderSystem>()),
          renderer_(runtime.service<render::Renderer>()),
          ui_(runtime.service<ui::UiSystem>()) {}

    // The game starts at the window's size (the whole display when full screen).
    void start() {
        const glm::ivec2 drawable = window_.drawableSize();
        if (system_) system_->setResolution(drawable.x, drawable.y, window_.fullscreen());
        windowResized();
    }

    void windowResized() {
        const glm::ivec2 drawable = window_.drawableSize();
        if (renderer_) renderer_->setDrawableSize(drawable);
        // Full screen keeps the resolution the game chose and stretches it over the display.
        if (system_ && !window_.fullscreen() && drawable != system_->screenSize())
            system_->setResolution(drawable.x, drawable.y, false);
        applied_ = screen();
        if (ui_) ui_->setScreenSize(glm::vec2(applied_));
    }

    // Before each frame: a resolution the game asked for since reaches the window.
    void followGame() {
        if (!system_) return;
        if (system_->fullScreen() != window_.fullscreen()) window_.setFullscreen(system_->fullScreen());
        if (system_->screenSize() != applied_) {
            applied_ = system_->screenSize();
            if (!window_.fullscreen()) window_.setSize(applied_);
            if (renderer_) renderer_->setDrawableSize(window_.drawableSize());
        }
        if (ui_) ui_->setScreenSize(glm::vec2(applied_));
    }

    [[nodiscard]] glm::ivec2 screen() const { return system_ ? system_->screenSize() : window_.drawableSize(); }

private:
    Window& window_;
    render::RenderSystem* system_;
    render::Renderer* renderer_;
    ui::UiSystem* ui_;
    glm::ivec2 applied_{0};
};

Result<void> writeScreenshot(render::Renderer* renderer, const std::filesystem::path& file) {
    if (!renderer) return Error{"no renderer is installed"};
    auto frame = renderer->captureFrame();
    if (!frame) return Error{frame.error()};
    return render::writePng(file, frame.value());
}

}  // namespace

int runWindowed(const Options& options, const std::vector<ModuleInstaller>& modules) {
    WindowSettings settings;
    settings.size = {options.width, options.height};
    settings.fullscreen = options.fullscreen;
    auto opened = Window::open(settings);
    if (!opened) {
        log::error("app", "{}", opened.error());
        return 1;
    }
    // Declared before the host, so the GL context outlives everything the game draws with.
    std::unique_ptr<Window> window = std::move(opened).value();

    Recorder recorder;   // outlives the host, whose teardown still uses the store
    GameHost host(options, modules);
    Runtime& runtime = host.runtime();
    // A window always draws: modules that registered only the render components get the
    // renderer here.
    auto* renderer = runtime.service<render::Renderer>();
    if (!renderer) renderer = &runtime.addService(std::make_unique<render::Renderer>(runtime));
    auto* system = runtime.service<render::RenderSystem>();
    auto* input = runtime.service<input::Input>();
    // The desktop's device services: a controller rumble for vibration, the system browser.
    if (auto* device = runtime.service<device::Device>())
        device->setBackend({.vibrate = [&w = *window] { w.rumble(); },
                            .openUrl = [](const std::string& url) { return Window::openUrl(url); }});
    if (input && Window::hasTouchScreen() && !options.replay) input->setTouchScreen(true);
    if (auto r = renderer->attachContext(); !r) {
        log::error("app", "cannot draw: {}", r.error());
        return 1;
    }
    struct Detach {
        render::Renderer* renderer;
        ~Detach() {
            if (renderer) renderer->detachContext();
        }
    } detach{renderer};

    ScreenSync screen(*window, runtime);
    screen.start();
    // A recording keeps the measured deltas, so a player's run replays as it was played.
    const bool fixedDelta = options.script || options.screenshot;
    const bool playerInput = !options.script && !options.replay;

    bool paceByHand = false;
    auto frame = [&](float dt) {
        const WindowEvents events = window->pump(playerInput ? input : nullptr, screen.screen());
        if (events.quit) runtime.requestQuit();
        if (events.resized) screen.windowResized();
        screen.followGame();
        // Repeatable runs never wait for the display.
        const int vsync = fixedDelta || !system ? 0 : system->settings().vSyncCount;
        paceByHand = !window->setVSync(vsync) && vsync > 0;
        host.frame(dt);
        window->swap();
    };

    if (options.record)
        if (auto r = recorder.start(*options.record, host, options.scene); !r) {
            log::error("app", "cannot record: {}", r.error());
            return 1;
        }
    if (auto r = host.start(options.scene); !r) {
        log::error("app", "cannot start: {}", r.error());
        return 1;
    }

    if (options.script) {
        std::ifstream file;
        std::istream* in = openScript(*options.script, file);
        if (!in) return 1;
        Console console(runtime, std::cout, [&] { frame(GameHost::kFixedDelta); });
        console.addCommand("screenshot", [renderer](const std::vector<std::string>& args) -> Result<Value> {
            if (args.size() != 1) return Error{"expected: screenshot FILE"};
            if (auto r = writeScreenshot(renderer, args[0]); !r) return Error{r.error()};
            return Value();
        }, false);
        std::string line;
        int number = 0;
        while (std::getline(*in, line)) {
            recorder.consoleLine(line);
            console.execute(line, ++number);
            if (runtime.quitRequested()) break;
        }
        recorder.finish();
        if (options.screenshot)
            if (auto r = writeScreenshot(renderer, *options.screenshot); !r) {
                log::error("app", "screenshot: {}", r.error());
                return 1;
            }
        return console.anyFailed() ? 2 : 0;
    }

    if (options.screenshot) {
        while (runtime.time().frameCount < options.frames && !runtime.quitRequested()) frame(GameHost::kFixedDelta);
        recorder.finish();
        if (auto r = writeScreenshot(renderer, *options.screenshot); !r) {
            log::error("app", "screenshot: {}", r.error());
            return 1;
        }
        log::info("app", "wrote {} after {} frames", options.screenshot->string(), runtime.time().frameCount);
        return 0;
    }

    auto last = std::chrono::steady_clock::now();
    while (!runtime.quitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        const float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        frame(fixedDelta ? GameHost::kFixedDelta : std::clamp(measured, 0.0f, kLongestFrame));
        // A display that will not wait for its refresh still gets no more frames than it shows.
        if (paceByHand) std::this_thread::sleep_until(now + kDisplayFrame);
    }
    recorder.finish();
    return 0;
}

}  // namespace bayline::app
