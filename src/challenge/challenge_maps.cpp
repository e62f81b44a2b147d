#include "challenge/challenge_maps.hpp"

#include "levelplay/level_map.hpp"

namespace bayline::challenge {

std::filesystem::path challengeMapFolder(const std::filesystem::path& assetDir) { return assetDir / "challenges"; }

std::string challengeMapFileName(int levelIndex) { return levelplay::levelMapFileName(levelIndex, "challenge"); }

int challengeLevelCount(const std::filesystem::path& assetDir) {
    int count = 0;
    while (std::filesystem::exists(challengeMapFolder(assetDir) / challengeMapFileName(count))) ++count;
    return count;
}

}  // namespace bayline::challenge
