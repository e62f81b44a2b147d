// What a pass keeps: the best remaining time (only a larger one replaces it), and the next
// level opened only by passing the highest open one.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge_level.hpp"

namespace bayline::challenge {
namespace {

// Beat the Clock: a pass after about 5 s of the hold leaves about 0:54 on the clock.
struct BestCase {
    const char* name;
    float storedMinutes, storedSeconds;
    bool replaced;
};

class BestTime : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestTime, IsKeptUnlessThePassLeftMoreTime) {
    const BestCase& c = GetParam();
    test::ChallengeLevel level(2, {fmt::format("set-pref float Minutes2 {}", c.storedMinutes),
                                   fmt::format("set-pref float Seconds2 {}", c.storedSeconds)});
    level.place(0.0f, 34.0f, 0.0f);
    level.seconds(4.5f);
    ASSERT_TRUE(level.shows("Canvas/FinishMenu"));
    const float left = static_cast<float>(level.game.query(fmt::format("get {} ParkingManager.seconds", level.manager())).asNumber());
    EXPECT_EQ(level.prefFloat("Minutes2"), c.storedMinutes);
    EXPECT_FLOAT_EQ(level.prefFloat("Seconds2"), c.replaced ? left : c.storedSeconds);
    EXPECT_EQ(level.text("Canvas/FinishMenu/Window/CurrentTime"), fmt::format("CurrentTime : 00:{}", static_cast<int>(left)));
}

INSTANTIATE_TEST_SUITE_P(Table, BestTime, ::testing::Values(
    BestCase{"FirstPass", 0, 0, true}, BestCase{"LessLeftBefore", 0, 20.5f, true},
    BestCase{"MoreLeftBefore", 0, 58.5f, false}, BestCase{"AMinuteMoreBefore", 1, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnlockCase {
    int levelNum;      // before the pass of level index 0
    int levelNumAfter;
    int passedLevelsAfter;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(Unlock, OnlyThePassOfTheHighestOpenLevelOpensTheNext) {
    const UnlockCase& c = GetParam();
    test::ChallengeLevel level(0, {fmt::format("set-pref int LevelNum {}", c.levelNum)});
    level.place(0.0f, 18.0f, 0.0f);
    level.seconds(4.5f);
    ASSERT_TRUE(level.shows("Canvas/FinishMenu"));
    EXPECT_EQ(level.pref("LevelNum"), c.levelNumAfter);
    EXPECT_EQ(level.pref("PassedLevels"), c.passedLevelsAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Unlock, ::testing::Values(UnlockCase{1, 2, 1}, UnlockCase{3, 3, 0}),
                         [](const auto& info) { return fmt::format("LevelNum{}", info.param.levelNum); });

}  // namespace
}  // namespace bayline::challenge
