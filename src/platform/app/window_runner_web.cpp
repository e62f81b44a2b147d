// The browser's frame loop: the page owns the thread, so runWindowed starts the game and
// returns, and the browser calls back once per displayed frame (requestAnimationFrame,
// through emscripten_set_main_loop); nothing waits or spins between frames. The session
// lives on the heap for as long as the page does.
//
// The page (web/page, web/runtime/pre.js) and the game talk through the functions below:
//  - the page's console function calls bayline_console with one console line and gets
//    its JSON answer; with the page's ?script flag (--script -) only those lines advance
//    the game, one fixed 1/60 s frame at a time, so console scripts run as on the desktop.
//    The page shows only what is drawn when the call returns, so a command's frames run
//    undrawn and the state they leave is drawn once after it;
//  - device motion arrives through bayline_set_acceleration;
//  - every commit of the saved state asks the page to copy the database out to IndexedDB.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "platform/app/console.hpp"
#include "platform/app/window_runner.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/app/window_session.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"

// What the page offers the game (web/runtime/pre.js defines Module.bayline).
EM_JS(int, bayline_page_touch_screen, (), { return Module.bayline.touchScreen() ? 1 : 0; });
EM_JS(void, bayline_page_request_save, (), { Module.bayline.requestSave(); });
EM_JS(void, bayline_page_vibrate, (), { Module.bayline.vibrate(); });
EM_JS(void, bayline_page_started, (), { Module.bayline.started(); });
EM_JS(void, bayline_page_ended, (int status), { Module.bayline.ended(status); });

namespace bayline::app {
namespace {

constexpr double kLongestFrame = 0.25;   // seconds; a tab in the background counts no more

struct BrowserRun {
    std::unique_ptr<WindowSession> session;
    std::unique_ptr<Console> console;
    std::ostringstream answers;
    std::string lastAnswer;
    int consoleLines = 0;
    bool consoleFramesRan = false;
    double lastFrameMs = 0;
    bool startedShown = false;
};

BrowserRun* run = nullptr;

void end(int status) {
    emscripten_cancel_main_loop();
    if (run && run->session) run->session->recorder().finish();
    delete run;   // closes the store, whose last commit the page saves
    run = nullptr;
    bayline_page_ended(status);
}

void browserFrame() {
    if (!run) return;
    WindowSession& session = *run->session;
    const double now = emscripten_get_now();
    const double measured = (now - run->lastFrameMs) / 1000.0;
    run->lastFrameMs = now;
    // A scripted page advances only through its console lines.
    if (!session.fixedDelta()) session.frame(static_cast<float>(std::clamp(measured, 0.0, kLongestFrame)));
    if (!run->startedShown) {
        run->startedShown = true;
        bayline_page_started();
    }
    if (session.runtime().quitRequested()) end(0);
}

}  // namespace

int runWindowed(const Options& options, const std::vector<ModuleInstaller>& modules) {
    HostHooks hooks;
    hooks.afterStoreCommit = [] { bayline_page_request_save(); };
    hooks.logFile = false;
    auto opened = WindowSession::open(options, modules, hooks);
    if (!opened) {
        log::error("app", "{}", opened.error());
        bayline_page_ended(1);
        return 1;
    }
    run = new BrowserRun;
    run->session = std::move(opened).value();
    WindowSession& session = *run->session;
    Runtime& runtime = session.runtime();
    // A phone's browser: the on-screen controls, and the phone's own vibration.
    if (auto* input = session.input(); input && bayline_page_touch_screen() && !options.replay) input->setTouchScreen(true);
    if (auto* device = runtime.service<device::Device>())
        device->setBackend({.vibrate = [] { bayline_page_vibrate(); },
                            .openUrl = [](const std::string& url) { return Window::openUrl(url); }});
    // The page shows only what is drawn when a console call returns: a command's frames run
    // undrawn, and what they left is drawn once after it.
    run->console = std::make_unique<Console>(runtime, run->answers, [] {
        run->session->frame(GameHost::kFixedDelta, false);
        run->consoleFramesRan = true;
    });
    session.addScreenshotCommand(*run->console);
    if (auto r = session.start(); !r) {
        log::error("app", "{}", r.error());
        delete run;
        run = nullptr;
        bayline_page_ended(1);
        return 1;
    }
    run->lastFrameMs = emscripten_get_now();
    // fps 0: the browser's display rate; the loop returns to the browser after each frame.
    emscripten_set_main_loop(browserFrame, 0, 0);
    return 0;
}

}  // namespace bayline::app

using bayline::app::run;

extern "C" {

// One console line; its JSON answer (empty for a blank line or a comment). The game must
// be running.
EMSCRIPTEN_KEEPALIVE const char* bayline_console(const char* line) {
    if (!run) {
        static const std::string notRunning = R"({"error": "the game is not running"})";
        return notRunning.c_str();
    }
    run->answers.str("");
    run->consoleFramesRan = false;
    run->session->recorder().consoleLine(line);
    run->console->execute(line, ++run->consoleLines);
    if (run->consoleFramesRan && !run->session->runtime().quitRequested()) run->session->redraw();
    run->lastAnswer = run->answers.str();
    while (!run->lastAnswer.empty() && run->lastAnswer.back() == '\n') run->lastAnswer.pop_back();
    if (run->session->runtime().quitRequested()) {
        static std::string finalAnswer;
        finalAnswer = run->lastAnswer;
        bayline::app::end(0);
        return finalAnswer.c_str();
    }
    return run->lastAnswer.c_str();
}

// The device's acceleration in g, screen-aligned, as the game reads it (a phone lying face
// up reads (0, 0, -1)).
EMSCRIPTEN_KEEPALIVE void bayline_set_acceleration(float x, float y, float z) {
    if (!run || !run->session->playerInput()) return;
    if (auto* input = run->session->input()) input->setSensorAcceleration(glm::vec3(x, y, z));
}

}  // extern "C"
