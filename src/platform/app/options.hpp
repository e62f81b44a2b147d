#pragma once
// Command-line options of the bayline program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.hpp"

namespace bayline::app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool windowed = true;
    bool fullscreen = false;
    bool touch = false;
    bool demo = false;
    bool developer = false;                   // debug shortcuts on (device.hpp, developerMode)
    bool challenge = false;                   // with --demo: a parking challenge level
    int width = 1280;
    int height = 720;
    int frames = 60;                          // for --screenshot
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> scene;         // build index or name to start in
    std::optional<std::string> script;        // FILE, or "-" for standard input
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> assetDir;
    std::optional<int> level;                 // with --demo: the level to play, 1 for the first
};

[[nodiscard]] Result<Options> parseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string usage();

}  // namespace bayline::app
