// The desktop's frame loop: the runner keeps the thread and runs frames until the window
// closes or the game quits.
#include "platform/app/window_runner.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/app/console.hpp"
#include "platform/app/window_session.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::app {

namespace {

constexpr float kLongestFrame = 0.25f;   // seconds; a stall (a dragged window) counts no more
constexpr auto kDisplayFrame = std::chrono::microseconds(16667);   // paced by hand when vsync is refused

}  // namespace

int runWindowed(const Options& options, const std::vector<ModuleInstaller>& modules) {
    auto opened = WindowSession::open(options, modules);
    if (!opened) {
        log::error("app", "{}", opened.error());
        return 1;
    }
    WindowSession& session = *opened.value();
    Runtime& runtime = session.runtime();
    if (auto r = session.start(); !r) {
        log::error("app", "{}", r.error());
        return 1;
    }

    if (options.script) {
        std::ifstream file;
        std::istream* in = openScript(*options.script, file);
        if (!in) return 1;
        Console console(runtime, std::cout, [&] { session.frame(GameHost::kFixedDelta); });
        session.addScreenshotCommand(console);
        std::string line;
        int number = 0;
        while (std::getline(*in, line)) {
            session.recorder().consoleLine(line);
            console.execute(line, ++number);
            if (runtime.quitRequested()) break;
        }
        session.recorder().finish();
        if (options.screenshot)
            if (auto r = session.writeScreenshot(*options.screenshot); !r) {
                log::error("app", "screenshot: {}", r.error());
                return 1;
            }
        return console.anyFailed() ? 2 : 0;
    }

    if (options.screenshot) {
        while (runtime.time().frameCount < options.frames && !runtime.quitRequested())
            session.frame(GameHost::kFixedDelta);
        session.recorder().finish();
        if (auto r = session.writeScreenshot(*options.screenshot); !r) {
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
        session.frame(session.fixedDelta() ? GameHost::kFixedDelta : std::clamp(measured, 0.0f, kLongestFrame));
        // A display that will not wait for its refresh still gets no more frames than it shows.
        if (session.paceByHand()) std::this_thread::sleep_until(now + kDisplayFrame);
    }
    session.recorder().finish();
    return 0;
}

}  // namespace bayline::app
