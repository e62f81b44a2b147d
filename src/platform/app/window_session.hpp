#pragma once
// The game in its window, as the desktop's loop and the browser's both drive it: the
// window and its GL context, the game host, the renderer drawing into that context, the
// recorder, and the screen size kept in step between them. A session is one object on the
// heap because the browser calls back for each frame long after the function that opened
// it has returned.
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/app/record_replay.hpp"
#include "platform/core/result.hpp"

namespace bayline::render {
class RenderSystem;
class Renderer;
}  // namespace bayline::render
namespace bayline::ui {
class UiSystem;
}
namespace bayline::input {
class Input;
}

namespace bayline::app {

class Console;
class Window;

class WindowSession {
public:
    // Opens the window, builds the game and gives it the window's context to draw in. The
    // error says what could not start (the window, GL, the renderer).
    static Result<std::unique_ptr<WindowSession>> open(const Options& options,
                                                       const std::vector<ModuleInstaller>& modules,
                                                       const HostHooks& hooks = {});
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Starts --record when asked, then the start scene.
    Result<void> start();

    // One frame: the window's events (the player's input unless the run is scripted), the
    // screen size, vertical sync, the game's frame, the swap. An undrawn frame runs the
    // game alone, for frames no one will see (see Renderer::setDrawing).
    void frame(float dt, bool drawn = true);
    // Draws the current state again and shows it.
    void redraw();

    // Under --script or --screenshot every frame lasts the fixed 1/60 s and the player's
    // input is not read, so a run repeats exactly.
    [[nodiscard]] bool fixedDelta() const { return fixedDelta_; }
    [[nodiscard]] bool playerInput() const { return playerInput_; }
    // The display refused to wait for its refresh although the game asked for it.
    [[nodiscard]] bool paceByHand() const { return paceByHand_; }

    [[nodiscard]] GameHost& host() { return *host_; }
    [[nodiscard]] Runtime& runtime();
    [[nodiscard]] Recorder& recorder() { return recorder_; }
    [[nodiscard]] Window& window() { return *window_; }
    [[nodiscard]] input::Input* input() { return input_; }
    [[nodiscard]] const Options& options() const { return options_; }

    // The console's `screenshot FILE`: a PNG of the frame just drawn.
    void addScreenshotCommand(Console& console);
    Result<void> writeScreenshot(const std::filesystem::path& file);

private:
    WindowSession(const Options& options, std::unique_ptr<Window> window);
    void startScreen();
    void windowResized();
    void followGame();
    [[nodiscard]] glm::ivec2 screen() const;

    Options options_;
    // Declared first, so the GL context outlives everything the game draws with.
    std::unique_ptr<Window> window_;
    Recorder recorder_;   // outlives the host, whose teardown still uses the store
    std::unique_ptr<GameHost> host_;
    render::Renderer* renderer_ = nullptr;
    render::RenderSystem* system_ = nullptr;
    ui::UiSystem* ui_ = nullptr;
    input::Input* input_ = nullptr;
    bool attached_ = false;
    glm::ivec2 applied_{0};
    bool fixedDelta_ = false;
    bool playerInput_ = true;
    bool paceByHand_ = false;
};

}  // namespace bayline::app
