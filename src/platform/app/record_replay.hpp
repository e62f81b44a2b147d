#pragma once
// Recording a run and playing it back.
//
//   bayline [--headless] --record FILE ...   writes the run down as it plays (replay_file.hpp)
//   bayline --replay FILE                    plays FILE back headless, on a temporary data
//                                            folder, and prints its end state (end_state.hpp)
//
// A run is its input, its frame deltas and what it found in the saved state; the game is
// otherwise deterministic. The local clock a recorded run sees advances with its frames,
// and its language is written down, so the replay sees both the same. A recording is
// refused when the program or any game data differs from the ones that made it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/core/result.hpp"

namespace bayline::app {

class Recorder {
public:
    Recorder();
    // Declare it before the host: the host's teardown still reads and writes the store
    // through the recorder.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the header to FILE and records every frame of the host from now on. Call it
    // before the host starts, with the same start scene.
    Result<void> start(const std::filesystem::path& file, GameHost& host, const std::optional<std::string>& startScene);
    [[nodiscard]] bool recording() const;

    // A console line about to run. Commands that change the game besides its input (set,
    // call, set-pref, load) are written down; input commands show as their input events.
    void consoleLine(std::string_view line);

    // Around each frame of the host (GameHost::frame).
    void beforeFrame();
    void afterFrame(float dt);

    // Writes the end state and stops recording; before the host goes.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Returns 0 when the replay ends where the recording did (or the recording holds no end
// state), 3 when it ends elsewhere, 1 when the recording cannot be read or was made by
// another build or with other game data; the reason goes to stderr.
int runReplay(const Options& options, const std::vector<ModuleInstaller>& modules);

}  // namespace bayline::app
