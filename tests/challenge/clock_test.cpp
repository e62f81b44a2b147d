// The count-down clock: its texts, the restart at 59 seconds, and the time-out, which ends
// the attempt once however many clocks run out and whatever hold is pending.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge/clock_text.hpp"
#include "challenge_level.hpp"
#include "support/game_session.hpp"

namespace bayline::challenge {
namespace {

struct TickCase {
    const char* name;
    float minutes, seconds, dt;
    ClockStyle style;
    const char* shown;      // "" when the frame shows nothing
    float minutesAfter, secondsAfter;
    bool ranOut;
};

class ClockTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(ClockTicks, ShowAndCountAsTheClockRule) {
    const TickCase& c = GetParam();
    float m = c.minutes, s = c.seconds;
    const ClockTick tick = tickClock(m, s, c.dt, c.style);
    EXPECT_EQ(tick.display.value_or(""), c.shown);
    EXPECT_FLOAT_EQ(m, c.minutesAfter);
    EXPECT_NEAR(s, c.secondsAfter, 1e-4f);
    EXPECT_EQ(tick.ranOut, c.ranOut);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockTicks, ::testing::Values(
    TickCase{"FirstSecond", 0, 59, 1.0f, ClockStyle::Padded, "00:58", 0, 58, false},
    TickCase{"PaddedMinutes", 2, 6.7f, 1.0f, ClockStyle::Padded, "02:05", 2, 5.7f, false},
    TickCase{"TwoDigitMinutes", 12, 30.3f, 0.1f, ClockStyle::Padded, "12:30", 12, 30.2f, false},
    TickCase{"Plain", 2, 6.7f, 1.0f, ClockStyle::Plain, "2:5", 2, 5.7f, false},
    TickCase{"RestartAt59", 1, 0, 0.016f, ClockStyle::Padded, "", 0, 59, false},
    TickCase{"ZeroShowsZero", 0, 0, 0.016f, ClockStyle::Padded, "0:00", 0, 0, true},
    TickCase{"LastFrameNeverShowsMinusOne", 1, 0.01f, 0.016f, ClockStyle::Padded, "01:00", 1, -0.006f, false},
    TickCase{"RunsOutBelowZero", 0, 0.01f, 0.016f, ClockStyle::Padded, "00:00", 0, -0.006f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockTexts, PrintNumbersPlainly) {
    EXPECT_EQ(plainNumber(2.0f), "2");
    EXPECT_EQ(plainNumber(1.5f), "1.5");
    EXPECT_EQ(paddedTime(1.0f, 7.4f), "01:07");
}

// Beat the Clock: 0 minutes 59 seconds on the clock.
TEST(TimeOut, FailsOnceWithTheClockAtZero) {
    test::ChallengeLevel level(2);
    EXPECT_TRUE(level.shows("Canvas/ClockPanel"));
    level.seconds(0.9f);   // with the load's frames, just over a second
    EXPECT_EQ(level.text("Canvas/ClockPanel/Clock"), "00:58");
    level.game.act(fmt::format("set {} ParkingManager.seconds 1", level.manager()));
    level.seconds(1.5f);
    EXPECT_TRUE(level.shows("Canvas/FailedMenu"));
    EXPECT_EQ(level.text("Canvas/ClockPanel/Clock"), "00:00");
    EXPECT_EQ(level.pref("TotalFailed"), 1);
    EXPECT_FALSE(level.game.query(fmt::format("get {} ParkingManager.enabled", level.manager())).asBool());
}

TEST(TimeOut, EndsAPendingHoldForGood) {
    test::ChallengeLevel level(2, {"set-pref int Coins 50"});
    level.place(0.0f, 34.0f, 0.0f);
    level.game.act(fmt::format("set {} ParkingManager.seconds 2", level.manager()));
    level.seconds(2.5f);   // the clock ran out two seconds into the hold
    EXPECT_TRUE(level.shows("Canvas/FailedMenu"));
    level.seconds(3.0f);   // past the hold's end
    EXPECT_FALSE(level.shows("Canvas/FinishMenu"));
    EXPECT_EQ(level.pref("Coins"), 50);
    EXPECT_EQ(level.pref("TotalPassed"), 0);
    EXPECT_EQ(level.pref("TotalFailed"), 1);
    EXPECT_EQ(level.pref("LevelNum"), 1);
}

TEST(TimeOut, UntimedLevelsNeverFail) {
    test::ChallengeLevel level(0);
    EXPECT_FALSE(level.shows("Canvas/ClockPanel"));
    level.seconds(70.0f);
    EXPECT_FALSE(level.shows("Canvas/FailedMenu"));
}

// two_clocks.json: a timed manager (1 s left) with a stand-alone clock (1.5 s) beside it;
// whichever runs out first fails the attempt, the other adds nothing.
TEST(TimeOut, TwoClocksOnOneManagerFailOnce) {
    for (const char* standAlone : {"1.5", "0.5"}) {
        test::GameSession game;
        auto loaded = game.runtime().loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/challenge/two_clocks.json", "Clocks", 99);
        ASSERT_TRUE(loaded) << loaded.error();
        game.act(std::string("set Manager TimeDown.seconds ") + standAlone);
        game.act("seconds 3");
        EXPECT_EQ(game.query("get-pref int TotalFailed").asNumber(), 1) << "stand-alone clock at " << standAlone;
        EXPECT_TRUE(game.query("get Failed active").asBool());
    }
}

}  // namespace
}  // namespace bayline::challenge
