#pragma once
// Assembles a running game: the runtime, its services, the saved-state store and the
// log in the data folder, the build list, and the game's component registrations.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/options.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::app {

// Installs one module into a runtime: registers components, asset loaders, services.
using ModuleInstaller = std::function<void(Runtime&)>;

class GameHost {
public:
    GameHost(const Options& options, const std::vector<ModuleInstaller>& modules);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    [[nodiscard]] const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Loads the start scene (--scene, else build index 0) and runs its first frame.
    Result<void> start(const std::optional<std::string>& scene);
    // One frame of the fixed 1/60 s delta used by headless, scripted and recorded runs.
    void fixedFrame() { runtime_->frame(kFixedDelta); }

    static constexpr float kFixedDelta = 1.0f / 60.0f;

private:
    std::filesystem::path dataFolder_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Runtime> runtime_;
};

// The asset folder: --assets, else $BAYLINE_ASSETS, else the folder the build was made from.
[[nodiscard]] std::filesystem::path assetFolder(const Options& options);

// Runs a headless game: the script's commands (or, with none, until the game quits).
// Returns the process exit status: 0, 2 when a console command failed, 1 on a start-up error.
int runHeadless(const Options& options, const std::vector<ModuleInstaller>& modules);

}  // namespace bayline::app
