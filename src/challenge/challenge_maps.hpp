#pragma once
// The parking challenge's level maps: assets/challenges/challenge_01.json onwards, level
// maps (levelplay/level_map.hpp) whose bay is the challenge bay and whose parked cars are
// obstacle cars; "timeLimitMinutes" makes a level timed.
#include <filesystem>
#include <string>

namespace bayline {
class Runtime;
}

namespace bayline::challenge {

[[nodiscard]] std::filesystem::path challengeMapFolder(const std::filesystem::path& assetDir);
// Index 0 is challenge_01.json.
[[nodiscard]] std::string challengeMapFileName(int levelIndex);
// The maps numbered from challenge_01.json with no gap.
[[nodiscard]] int challengeLevelCount(const std::filesystem::path& assetDir);

// Tells the planner which map is in play while a parking manager runs: the one of "LevelID".
void installChallengeMapInPlay(Runtime& runtime);

}  // namespace bayline::challenge
