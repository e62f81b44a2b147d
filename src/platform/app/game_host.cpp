/*
 * Builds a runtime around a data folder and a store, then drives it frame by frame. The
 * constructor wires store, device, modules and build list; start() loads a scene; after that
 * frame() is the one way time advances, which lets a recorder bracket it. runHeadless() puts these
 * together with a script or an open-ended loop and turns the outcome into an exit status.
 */
#include "platform/app/game_host.hpp"

#include "platform/device/device.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/app/console.hpp"
#include "platform/app/record_replay.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"

namespace bayline::app {

std::filesystem::path assetFolder(const Options& options) {
    if (options.assetDir) return *options.assetDir;
    // An empty BAYLINE_ASSETS counts as unset and falls through to the built-in folder.
    if (const char* env = std::getenv("BAYLINE_ASSETS"); env && *env) return env;
    return BAYLINE_DEFAULT_ASSET_DIR;
}

GameHost::GameHost(const Options& options, const std::vector<ModuleInstaller>& modules, const HostHooks& hooks)
    : dataFolder_(store::defaultDataFolder(options.dataDir)) {
    // The error-code overload reports a folder it cannot make through ec, so the constructor goes
    // on instead of throwing.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (hooks.logFile && !log::setLogFolder(dataFolder_))
        log::warn("app", "cannot write {}/bayline.log", dataFolder_.string());
    store_ = std::make_unique<store::SqliteStore>(
        store::SqliteStoreSettings{.databasePath = store::databasePath(dataFolder_), .afterCommit = hooks.afterStoreCommit});
    RuntimeSettings settings;
    settings.assetRoot = assetFolder(options);
    settings.headless = options.headless;
    runtime_ = std::make_unique<Runtime>(settings);
    // The runtime gets a plain pointer while the host keeps ownership. It is set before the
    // modules run, so an installer already finds a store.
    runtime_->setPrefs(store_.get());
    device::installDevice(*runtime_, dataFolder_);
    if (auto* device = runtime_->service<device::Device>()) device->setDeveloperMode(options.developer);
    for (const auto& install : modules) install(*runtime_);
    // --touch plays as on a touch screen; a window source adds a touch device it finds.
    if (auto* input = runtime_->service<input::Input>(); input && options.touch) input->setTouchScreen(true);
    if (auto r = runtime_->loadBuildList(); !r) log::error("app", "{}", r.error());
}

GameHost::~GameHost() {
    runtime_.reset();   // components may write the store while they are torn down
    store_.reset();
}

void GameHost::frame(float dt) {
    if (recorder_) recorder_->beforeFrame();
    runtime_->frame(dt);
    if (recorder_) recorder_->afterFrame(dt);
}

Result<void> GameHost::start(const std::optional<std::string>& scene) {
    // With no scene given, the text "0" goes through the same lookup as an index or name from the
    // command line.
    const std::string wanted = scene.value_or("0");
    auto index = runtime_->buildIndexOf(wanted);
    if (!index) return Error{fmt::format("no scene \"{}\" in the build", wanted)};
    if (auto r = runtime_->loadScene(*index); !r) return r;
    fixedFrame();   // activates the scene at the end of the frame
    fixedFrame();   // its first frame
    return {};
}

int runHeadless(const Options& options, const std::vector<ModuleInstaller>& modules) {
    Recorder recorder;   // outlives the host, whose teardown still uses the store
    GameHost host(options, modules);
    if (options.record)
        if (auto r = recorder.start(*options.record, host, options.scene); !r) {
            log::error("app", "cannot record: {}", r.error());
            return 1;
        }
    if (auto r = host.start(options.scene); !r) {
        log::error("app", "cannot start: {}", r.error());
        return 1;
    }
    if (!options.script) {
        // No script: play until the game asks to quit.
        while (!host.runtime().quitRequested()) host.fixedFrame();
        recorder.finish();
        return 0;
    }
    std::ifstream file;
    std::istream* in = openScript(*options.script, file);
    if (!in) return 1;
    // The callback steps the game through the host, so frames asked for by a script reach the
    // recorder like others.
    Console console(host.runtime(), std::cout, [&host] { host.fixedFrame(); });
    std::string line;
    int number = 0;
    while (std::getline(*in, line)) {
        // Comes before execute(), so a recorded command stands ahead of the frames that follow it.
        recorder.consoleLine(line);
        console.execute(line, ++number);
        if (host.runtime().quitRequested()) break;
    }
    recorder.finish();
    return console.anyFailed() ? 2 : 0;
}

}  // namespace bayline::app
