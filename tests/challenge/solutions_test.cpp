// Every shipped challenge level is solvable with a player's keys: the waypoint driver plays
// each level headless at the keyboard (no key changes within a quarter of a second of its
// last change) on the parking planner's path from the start, planning again where it stops
// or strays (towing levels couple the trailer first, then tow it). It stops between the
// markers and holds, and the level must pass with 3 stars and no hit.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge/challenge_maps.hpp"
#include "challenge/challenge_outcome.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/game_session.hpp"

namespace bayline::challenge {
namespace {

constexpr int kFrameLimit = 60 * 90;


class Solution : public ::testing::TestWithParam<int> {};

TEST_P(Solution, PassesWithThreeStarsAndNoHit) {
    const int level = GetParam();
    auto map = levelplay::loadLevelMap(challengeMapFolder(BAYLINE_ASSET_DIR) / challengeMapFileName(level));
    ASSERT_TRUE(map) << map.error();
    test::GameSession game;
    game.act(fmt::format("set-pref int LevelID {}", level));
    game.act(fmt::format("set-pref int LevelNum {}", level + 1));
    game.act("load Day_Car");
    levelplay::DriverSettings settings;
    settings.holdAtEnd = true;
    settings.replan = true;
    levelplay::WaypointDriver driver(game.runtime(), levelplay::legsOf(levelplay::planLevel(*map, BAYLINE_ASSET_DIR), false),
                                     settings, [](Runtime& rt) -> std::optional<levelplay::LevelSignals> {
        const auto a = readAttempt(rt);
        if (!a) return std::nullopt;
        return levelplay::LevelSignals{a->passed, a->failed, a->hits};
    });
    int frames = 0;
    while (driver.outcome() == levelplay::DriveOutcome::Driving && frames < kFrameLimit) {
        driver.step();
        game.act("frames 1");
        ++frames;
    }
    driver.releaseKeys();
    EXPECT_EQ(driver.outcome(), levelplay::DriveOutcome::Parked)
        << map->name << ": " << driver.note();
    EXPECT_EQ(driver.crashes(), 0) << map->name;
    EXPECT_EQ(game.query(fmt::format("get-pref int Star{}", level)).asNumber(), 3) << map->name;
    EXPECT_EQ(game.query("get-pref int LevelNum").asNumber(), level + 2) << map->name;
    EXPECT_EQ(game.query(fmt::format("get-pref int ParkedUnaidedChallenge{}", level)).asNumber(), 3)
        << map->name << ": a pass without \"Show me\" is recorded";
    if (map->trailer) {   // coupled, the trailer rides under the car
        GameObject* tagged = game.runtime().findWithTag("Player");
        auto* car = tagged ? tagged->getComponentInParent<physics::Rigidbody>() : nullptr;
        ASSERT_NE(car, nullptr);
        EXPECT_NE(car->gameObject().findChild("Trailer"), nullptr) << map->name << ": passed without coupling the trailer";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Solution, ::testing::Range(0, challengeLevelCount(BAYLINE_ASSET_DIR)),
                         [](const auto& info) { return fmt::format("Level{}", info.param + 1); });

}  // namespace
}  // namespace bayline::challenge
