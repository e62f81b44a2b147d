// The 4-second hold and what a pass is worth, on the real physics: the hold panel counts
// 3, 2, 1, 0 and starts again when the car leaves the bay; obstacle hits, made by driving
// the car into the parked cars, decide the stars and the coins; the fourth hit fails.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge_level.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"

namespace bayline::challenge {
namespace {

constexpr const char* kFinish = "Canvas/FinishMenu";
constexpr const char* kFailed = "Canvas/FailedMenu";
constexpr const char* kDigit = "Canvas/HoldPanel/Digit";

TEST(Hold, CountsDownAndStartsAgainWhenTheCarLeaves) {
    test::ChallengeLevel level(0);
    level.place(0.0f, 18.0f, 0.0f);
    EXPECT_TRUE(level.shows("Canvas/HoldPanel"));
    EXPECT_EQ(level.text(kDigit), "3");
    level.seconds(1.2f);
    EXPECT_EQ(level.text(kDigit), "2");
    level.seconds(1.5f);   // about 2.75 s of the hold
    EXPECT_EQ(level.text(kDigit), "1");

    level.place(0.0f, 8.0f, 0.0f);   // out at the last second
    EXPECT_FALSE(level.shows("Canvas/HoldPanel"));
    EXPECT_EQ(level.text(kDigit), "3");
    level.place(0.0f, 18.0f, 0.0f);
    EXPECT_EQ(level.text(kDigit), "3");
    level.seconds(3.5f);   // the old hold would have ended by now
    EXPECT_FALSE(level.shows(kFinish));
    level.seconds(0.8f);
    EXPECT_TRUE(level.shows(kFinish));
    EXPECT_FALSE(level.shows("Canvas/HoldPanel"));
    EXPECT_EQ(level.pref("TotalPassed"), 1);
}

// Between Two: obstacle cars at (-3, 22) and (3, 22); the car is set down behind one and
// rolled into it at 2.5 m/s. The same car counts again only after its 3-second pause.
void hitObstacle(test::ChallengeLevel& level, int hit) {
    const float x = hit % 2 == 0 ? -3.0f : 3.0f;
    level.place(x, 17.3f, 0.0f, {0.0f, 0.0f, 2.5f});
    level.seconds(1.5f);
    level.place(0.0f, 5.0f, 0.0f);
    level.seconds(hit % 2 == 1 ? 2.0f : 0.1f);
}

TEST(Hit, SetsTheStruckCarsHazardLightsBlinking) {
    test::ChallengeLevel level(1);
    const std::string light = level.layout() + "/ObstacleCars/Obstacle0/HazardFL Light.enabled";
    EXPECT_FALSE(level.game.query("get " + light).asBool());
    hitObstacle(level, 0);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(level.game.query("get " + light).asBool());
        level.seconds(1.0f);   // the alarm's delay between two toggles
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_FALSE(level.game.query("get " + level.layout() + "/ObstacleCars/Obstacle1/HazardFL Light.enabled").asBool());
}

// A trailer (the shipped template, its hitch let go of the ground it stands pinned to until
// coupled) rolled nose-first into an obstacle car is no hit; the car itself striking the
// same obstacle afterwards is.
TEST(Hit, TheTrailerStrikingAnObstacleCarCountsNothing) {
    test::ChallengeLevel level(1);
    level.place(0.0f, 5.0f, 0.0f);
    auto made = level.game.runtime().instantiate("Trailer");
    ASSERT_TRUE(made) << made.error();
    GameObject& trailer = *made.value();
    trailer.getComponent<physics::ConfigurableJoint>()->setEnabled(false);
    trailer.transform().setPosition({-3.0f, 0.6f, 16.0f});   // drawbar tip 1.4 m short of the obstacle's tail
    level.game.act("frames 1");   // its body is in the world now
    trailer.getComponent<physics::Rigidbody>()->velocity = {0.0f, 0.0f, 4.0f};
    float furthest = 0.0f;   // of the drawbar's tip
    for (int frame = 0; frame < 120; ++frame) {
        level.game.act("frames 1");
        furthest = std::max(furthest, trailer.transform().position().z + 2.5f);
    }
    EXPECT_GT(furthest, 19.6f) << "the trailer reached the obstacle";
    EXPECT_LT(furthest, 20.2f) << "and stopped against it";
    EXPECT_EQ(level.pref("TotalCollisions"), 0);
    EXPECT_EQ(level.text("Canvas/HitsPanel/Count"), "0");
    hitObstacle(level, 1);
    EXPECT_EQ(level.pref("TotalCollisions"), 1);
}

struct AwardRow {
    int hits;
    int coins;             // and experience
    const char* picture;   // shown on the result panel, or nullptr
    int starKey;           // "Star1" after the pass (9: left as it was)
};

class Award : public ::testing::TestWithParam<AwardRow> {};

TEST_P(Award, FollowsTheHitsOfTheAttempt) {
    const AwardRow& row = GetParam();
    test::ChallengeLevel level(1, {"set-pref int Coins 100", "set-pref int LevelXP 10", "set-pref int Star1 9"});
    for (int hit = 0; hit < row.hits; ++hit) hitObstacle(level, hit);
    EXPECT_EQ(level.text("Canvas/HitsPanel/Count"), std::to_string(row.hits));
    EXPECT_EQ(level.pref("TotalCollisions"), row.hits);
    level.place(0.0f, 22.0f, 0.0f);
    level.seconds(4.5f);
    ASSERT_TRUE(level.shows(kFinish));
    EXPECT_EQ(level.pref("Coins"), 100 + row.coins);
    EXPECT_EQ(level.pref("LevelXP"), 10 + row.coins);
    EXPECT_EQ(level.text("Canvas/FinishMenu/Window/Award"), fmt::format("Awarded Coins : {}", row.coins));
    for (const char* stars : {"Stars1", "Stars2", "Stars3"})
        EXPECT_EQ(level.shows(std::string(kFinish) + "/Window/" + stars), row.picture && std::string(row.picture) == stars) << stars;
    EXPECT_EQ(level.pref("Star1"), row.starKey);
    EXPECT_EQ(level.pref("TotalPassed"), 1);
}

// The coins are the level map's "awards": [100, 60, 30, 0].
INSTANTIATE_TEST_SUITE_P(Table, Award, ::testing::Values(
    AwardRow{0, 100, "Stars3", 3}, AwardRow{1, 60, "Stars2", 2}, AwardRow{2, 30, "Stars1", 1}, AwardRow{3, 0, nullptr, 9}),
    [](const auto& info) { return fmt::format("Hits{}", info.param.hits); });

TEST(Award, TheFourthHitFailsOnceAndNothingCountsAfter) {
    test::ChallengeLevel level(1, {"set-pref int Coins 100"});
    for (int hit = 0; hit < 3; ++hit) hitObstacle(level, hit);
    level.place(0.0f, 22.0f, 0.0f);   // in the bay, the hold running
    level.seconds(1.0f);
    hitObstacle(level, 3);
    EXPECT_TRUE(level.shows(kFailed));
    EXPECT_EQ(level.pref("TotalFailed"), 1);
    EXPECT_EQ(level.pref("TotalCollisions"), 4);

    // The manager is gone; more hits, and a full hold in the bay, change nothing.
    hitObstacle(level, 4);
    hitObstacle(level, 5);
    level.place(0.0f, 22.0f, 0.0f);
    level.seconds(5.0f);
    EXPECT_FALSE(level.shows(kFinish));
    EXPECT_EQ(level.pref("TotalFailed"), 1);
    EXPECT_EQ(level.pref("TotalCollisions"), 4);
    EXPECT_EQ(level.pref("Coins"), 100);
    EXPECT_EQ(level.text("Canvas/HitsPanel/Count"), "4");

    // The help overlay was kept at start, so its button still works.
    level.game.act("call Canvas Success.ActiveHelper");
    EXPECT_TRUE(level.shows("Canvas/Helper"));
}

// Set down nearly crosswise between the two parked cars (turned 5 degrees past square it is
// a few centimetres longer than the gap), the car touches both in one step: one hit, the
// fourth, fails the attempt once; the other counts and sounds nothing.
TEST(Award, TwoCarsAtOnceMakeOneFailure) {
    test::ChallengeLevel level(1);
    for (int hit = 0; hit < 3; ++hit) hitObstacle(level, hit);
    level.seconds(3.0f);
    level.place(0.0f, 22.0f, 95.0f);
    level.seconds(1.0f);
    EXPECT_TRUE(level.shows(kFailed));
    EXPECT_EQ(level.pref("TotalFailed"), 1);
    EXPECT_EQ(level.pref("TotalCollisions"), 4);
}

}  // namespace
}  // namespace bayline::challenge
