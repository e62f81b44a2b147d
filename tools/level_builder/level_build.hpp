#pragma once
// One run of the level builder: every level map of assets/levels/ read and checked, and
// every file made from them, as text, ready to write or to compare with what is shipped.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.hpp"

namespace bayline::tools {

struct GeneratedFile {
    std::filesystem::path relative;   // from the asset folder: templates/Level_01.json, ...
    std::string text;
};

// Reads ASSETS/levels/level_*.json, ASSETS/challenges/challenge_*.json and, where it is
// there, the town map ASSETS/town/town.json. Besides each map's own fields it checks what
// a map names elsewhere (a mover's clip under ASSETS/animations/).
[[nodiscard]] Result<std::vector<GeneratedFile>> buildLevels(const std::filesystem::path& assetDir);

// Writes the files under outDir. Layout templates (templates/Level_NN.json) that the maps
// no longer make are removed, so a deleted map takes its layout with it.
[[nodiscard]] Result<void> writeLevels(const std::vector<GeneratedFile>& files, const std::filesystem::path& outDir);

}  // namespace bayline::tools
