#pragma once
// Assembles a running game: the runtime, its services, the saved-state store and the
// log in the data folder, the build list, and the game's component registrations.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/options.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class PrefStore;
class Runtime;
}

namespace bayline::app {

class Recorder;

// Installs one module into a runtime: registers components, asset loaders, services.
using ModuleInstaller = std::function<void(Runtime&)>;

// What a runner adds to the host it starts.
struct HostHooks {
    // After every change the saved-state store committed to its database (the browser
    // copies the database out to lasting storage then).
    std::function<void()> afterStoreCommit = nullptr;
    // Whether the log is also written to bayline.log in the data folder (a browser has its
    // console, and its data folder is copied out whole after each commit).
    bool logFile = true;
};

class GameHost {
public:
    GameHost(const Options& options, const std::vector<ModuleInstaller>& modules, const HostHooks& hooks = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    [[nodiscard]] const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Loads the start scene (--scene, else build index 0) and runs its first frame.
    Result<void> start(const std::optional<std::string>& scene);
    // One frame; every frame of a run comes through here, so a recording sees each one.
    void frame(float dt);
    // One frame of the fixed 1/60 s delta used by headless and scripted runs.
    void fixedFrame() { frame(kFixedDelta); }
    // The recorder that writes this run down (record_replay.hpp), or null.
    void setRecorder(Recorder* recorder) { recorder_ = recorder; }

    static constexpr float kFixedDelta = 1.0f / 60.0f;

private:
    std::filesystem::path dataFolder_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Runtime> runtime_;
    Recorder* recorder_ = nullptr;
};

// The asset folder: --assets, else $BAYLINE_ASSETS, else the folder the build was made from.
[[nodiscard]] std::filesystem::path assetFolder(const Options& options);

// Runs a headless game: the script's commands (or, with none, until the game quits);
// --record writes the run down.
// Returns the process exit status: 0, 2 when a console command failed, 1 on a start-up error.
int runHeadless(const Options& options, const std::vector<ModuleInstaller>& modules);

}  // namespace bayline::app
