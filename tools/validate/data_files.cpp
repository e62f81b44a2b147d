/*
 * Walks the asset folders that hold level maps, challenge maps, materials, animations and render
 * textures, and tries to load each .json file found there. Maps and the carousel are read straight
 * from their paths, while the other kinds go through the runtime's asset store by name. A refusal
 * goes to the caller's callback and the walk carries on, so one run reports every bad file.
 */
#include "data_files.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "levelplay/level_map.hpp"
#include "menus/carousel_data.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/texture.hpp"

namespace bayline::tools {
namespace {

namespace fs = std::filesystem;

// The .json files of a folder, in name order so reports come out the same on every machine.
std::vector<fs::path> jsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Passing ec makes a folder that cannot be opened yield an empty range instead of throwing, so
    // it adds no files to the count.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every file of an asset kind, loaded by name through its loader.
template <typename T>
int loadEach(Runtime& runtime, const char* folder, const std::function<void(const std::string&)>& report) {
    const auto files = jsonFiles(runtime.assets().root() / folder);
    // The store is asked for the bare name: materials/kerb.json is loaded as "kerb".
    for (const fs::path& file : files)
        if (auto asset = runtime.assets().load<T>(file.stem().string()); !asset) report(asset.error());
    return static_cast<int>(files.size());
}

}  // namespace

int checkDataFiles(Runtime& runtime, const std::function<void(const std::string&)>& report) {
    const fs::path levels = runtime.assets().root() / "levels";
    int checked = 0;
    for (const fs::path& file : jsonFiles(levels)) {
        // Counted before the read, so refused files are in the total too.
        ++checked;
        // The carousel shares the folder with the maps but has its own data type, so it must be
        // picked out before the map loader sees it.
        if (file.filename() == "carousel.json") {
            if (auto data = readDataFile<menus::CarouselLevels>(file); !data) report(data.error());
        } else if (auto map = levelplay::loadLevelMap(file); !map) {
            report(map.error());
        }
    }
    // The parking challenge's maps are level maps too.
    for (const fs::path& file : jsonFiles(runtime.assets().root() / "challenges")) {
        ++checked;
        if (auto map = levelplay::loadLevelMap(file); !map) report(map.error());
    }
    checked += loadEach<render::Material>(runtime, "materials", report);
    checked += loadEach<AnimationClip>(runtime, "animations", report);
    checked += loadEach<render::RenderTexture>(runtime, "render_textures", report);
    return checked;
}

}  // namespace bayline::tools
