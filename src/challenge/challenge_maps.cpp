/*
 * Finds the challenge levels' map files on disk and gives the planner the one being played.
 * Counting and loading build their paths with the same two functions, so they agree on where a
 * level lives. The planner's hook looks everything up when it is called and keeps no pointer to a
 * manager.
 */
#include "challenge/challenge_maps.hpp"

#include "challenge/challenge_outcome.hpp"
#include "challenge/parking_manager.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/plan_in_play.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::challenge {

std::filesystem::path challengeMapFolder(const std::filesystem::path& assetDir) { return assetDir / "challenges"; }

std::string challengeMapFileName(int levelIndex) { return levelplay::levelMapFileName(levelIndex, "challenge"); }

int challengeLevelCount(const std::filesystem::path& assetDir) {
    // The index is also the count so far: with maps 01, 02 and 04 the loop stops at index 2 and
    // returns 2.
    int count = 0;
    while (std::filesystem::exists(challengeMapFolder(assetDir) / challengeMapFileName(count))) ++count;
    return count;
}

void installChallengeMapInPlay(Runtime& runtime) {
    levelplay::addMapInPlay(runtime, [](Runtime& rt) -> std::optional<levelplay::MapInPlay> {
        if (!rt.findObjectOfType<ParkingManager>()) return std::nullopt;
        const int level = rt.prefs().getInt(state::keys::LevelId);
        auto map = levelplay::loadLevelMap(challengeMapFolder(rt.assets().root()) / challengeMapFileName(level));
        if (!map) return std::nullopt;
        return levelplay::MapInPlay{std::move(map).value(), true, state::keys::showMeChallenge(level),
                                    [](Runtime& r) -> std::optional<levelplay::LevelSignals> {
                                        // Read anew on each call, since a hit or the end of the
                                        // attempt changes it.
                                        const auto a = readAttempt(r);
                                        if (!a) return std::nullopt;
                                        return levelplay::LevelSignals{a->passed, a->failed, a->hits};
                                    },
                                    state::keys::parkedUnaidedChallenge(level)};
    });
}

}  // namespace bayline::challenge
