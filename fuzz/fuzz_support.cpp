/*
 * Gives the fuzz targets one scratch directory per process and a headless runtime to load their
 * inputs into. The first scratch() call creates the directory and turns stderr logging off;
 * writeInput() and the GameRuntime constructor both go through it. A target then gives its
 * GameRuntime a scene, empty or from the input, and steps it with frames().
 */
#include "fuzz_support.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "game_modules.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"

namespace bayline::fuzz {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path;
    Scratch() {
        log::setStderrEnabled(false);   // a bad input's errors are expected, by the million
        std::string pattern = (fs::temp_directory_path() / "bayline-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const fs::path& scratch() {
    // Built once, on the first call, and destroyed at normal exit; abort() skips that and leaves
    // the directory in place.
    static const Scratch folder;
    return folder.path;
}

fs::path writeInput(const fs::path& relative, const std::uint8_t* data, std::size_t size) {
    const fs::path file = scratch() / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Truncating drops the previous input, so a shorter one keeps none of its tail.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

GameRuntime::GameRuntime() {
    RuntimeSettings settings;
    settings.assetRoot = BAYLINE_ASSET_DIR;
    settings.headless = true;
    runtime_ = std::make_unique<Runtime>(settings);
    runtime_->setPrefs(&store_);
    device::installDevice(*runtime_, scratch() / "device");
    for (const auto& install : gameModules()) install(*runtime_);
    runtime_->setBuildList({});
}

GameRuntime::~GameRuntime() { runtime_.reset(); }   // before the store its teardown writes

void GameRuntime::loadEmptyScene() {
    static const fs::path file = [] {
        const char empty[] = R"({"schemaVersion": 1, "objects": []})";
        // sizeof counts the terminating NUL, so one is taken off to write only the JSON text.
        return writeInput("empty_scene.json", reinterpret_cast<const std::uint8_t*>(empty), sizeof empty - 1);
    }();
    (void)runtime_->loadSceneFileNow(file, "Empty", 0);
}

void GameRuntime::frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->frame(1.0f / 60.0f);
}

}  // namespace bayline::fuzz
