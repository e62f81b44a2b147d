// The console's `plan`: a plan from where the car stands in the running level, through the
// checkpoints still to drive, into the bay.
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/level_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

constexpr int kLevel = 9;   // level 10: parked cars and a wall round the bay

void placeCar(test::GameSession& game, glm::vec2 at, float headingDeg) {
    GameObject* car = game.runtime().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    car = car->root();
    car->transform().setPosition({at.x, 0.6f, at.y});
    car->transform().setRotation(quatFromEuler({0.0f, headingDeg, 0.0f}));
}

TEST(PlanCommand, AnswersForThePoseTheCarStandsIn) {
    test::GameSession game;
    game.act(fmt::format("set-pref int CurrentLevel {}", kLevel));
    game.act("load 1");
    const Value fromStart = game.query("plan");
    ASSERT_NE(fromStart.find("found"), nullptr);
    EXPECT_TRUE(fromStart.find("found")->asBool()) << fromStart.toJson();
    EXPECT_GT(fromStart.find("length")->asNumber(), 5.0);
    EXPECT_GE(fromStart.find("reversals")->asNumber(), 0.0);
    EXPECT_GE(fromStart.find("ms")->asNumber(), 0.0);
    EXPECT_EQ(fromStart.find("reason")->asString(), "");

    auto map = loadLevelMap(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(kLevel));
    ASSERT_TRUE(map) << map.error();
    ASSERT_FALSE(map->cars.empty());
    placeCar(game, map->cars.front().at, map->cars.front().heading);   // on top of a parked car
    const Value stuck = game.query("plan");
    EXPECT_FALSE(stuck.find("found")->asBool());
    EXPECT_EQ(stuck.find("reason")->asString(), "the car stands against an obstacle");
    EXPECT_EQ(stuck.find("length")->asNumber(), 0.0);
}

TEST(PlanCommand, RefusesWhereNoLevelIsInPlay) {
    test::GameSession game;
    const auto answers = game.run({"plan"});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0].find("error"), nullptr);
    EXPECT_EQ(answers[0].find("error")->asString(), "no level in play");
}

}  // namespace
}  // namespace bayline::levelplay
