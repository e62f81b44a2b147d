#pragma once
// The level table (docs/levels.md): one Markdown row per level map with the measures of
// level_measures.hpp, under a header that says how each is measured and how to remake it.
#include <filesystem>
#include <string>
#include <vector>

#include "levelplay/level_map.hpp"
#include "platform/core/result.hpp"

namespace bayline::tools {

// The command the table's header names, run from the repository root.
inline constexpr const char* kLevelTableCommand = "level_table assets docs/levels.md";
inline constexpr const char* kChallengeTableCommand = "level_table assets docs/challenges.md --challenges";

[[nodiscard]] std::string levelTable(const std::vector<levelplay::LevelMap>& maps);
// The table of ASSETS/levels/level_*.json; a bad map is refused with its file and field.
[[nodiscard]] Result<std::string> levelTable(const std::filesystem::path& assetDir);
// The same for the parking challenge's maps (ASSETS/challenges/challenge_*.json, docs/challenges.md),
// with the clock each level starts with.
[[nodiscard]] std::string challengeTable(const std::vector<levelplay::LevelMap>& maps);
[[nodiscard]] Result<std::string> challengeTable(const std::filesystem::path& assetDir);

}  // namespace bayline::tools
