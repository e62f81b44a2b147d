// The screens around an attempt: pausing (refused while the level starts), and the result
// panel's next-level and retry buttons, which never ask for a layout the game does not have.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge/challenge_maps.hpp"
#include "challenge_level.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::challenge {
namespace {

TEST(Pause, IsRefusedForTheFirstThreeSecondsThenMutesAndStops) {
    test::ChallengeLevel level(0);
    level.seconds(1.0f);
    level.game.act("key tap Escape");
    EXPECT_EQ(level.game.query("time-scale").asNumber(), 1.0);
    EXPECT_FALSE(level.shows("Canvas/PausePanel"));
    level.game.act("call Canvas/DrivingInput PauseMen.Pause");
    EXPECT_FALSE(level.shows("Canvas/PausePanel"));

    level.seconds(2.5f);
    level.game.act("key tap Escape");
    EXPECT_EQ(level.game.query("time-scale").asNumber(), 0.0);
    EXPECT_TRUE(level.shows("Canvas/PausePanel"));
    EXPECT_FALSE(level.game.query("get \"CameraRig/Main Camera\" AudioListener.enabled").asBool());
    level.game.act("key tap Escape");   // the back key again pauses again, it does not resume
    EXPECT_TRUE(level.shows("Canvas/PausePanel"));

    level.game.act("click Canvas/PausePanel/Window/Resume");
    EXPECT_EQ(level.game.query("time-scale").asNumber(), 1.0);
    EXPECT_FALSE(level.shows("Canvas/PausePanel"));
    EXPECT_FALSE(level.shows("Canvas/DrivingInput/Controls"));   // keyboard input: no on-screen controls
}

// On a touch screen the input turns to the on-screen kind as it starts: the controls stay,
// and come back after a pause.
TEST(Pause, KeepsTheOnScreenControlsOfATouchScreen) {
    test::GameSession game;
    game.runtime().service<input::Input>()->setTouchScreen(true);
    game.act("set-pref int LevelID 0");
    game.act("load Day_Car");
    game.act("seconds 3.5");
    EXPECT_TRUE(game.query("get Canvas/DrivingInput/Controls active").asBool());
    game.act("call Canvas/DrivingInput PauseMen.Pause");
    game.act("set Canvas/DrivingInput/Controls active false");
    game.act("call Canvas/DrivingInput PauseMen.Resume");
    EXPECT_TRUE(game.query("get Canvas/DrivingInput/Controls active").asBool());
}

TEST(ResultButtons, ContinueGoesToTheNextLevelAndRetryKeepsIt) {
    test::ChallengeLevel level(0);
    level.game.act("call Canvas Success.Retry");
    level.game.act("frames 2");
    EXPECT_EQ(level.pref("LevelID"), 0);
    level.game.act("call Canvas Success.Continue");
    level.game.act("frames 2");
    EXPECT_EQ(level.pref("LevelID"), 1);
    EXPECT_TRUE(level.shows("ChallengeLevels/Challenge_02"));
    EXPECT_FALSE(level.shows("ChallengeLevels/Challenge_01"));
}

// Past the last level there is nothing to continue to: back to the garage, "LevelID" kept.
TEST(ResultButtons, ContinueOnTheLastLevelLeavesTheIndexInRange) {
    const int last = challengeLevelCount(BAYLINE_ASSET_DIR) - 1;
    test::ChallengeLevel level(last);
    {
        test::ExpectLogError garageMayBeMissing;
        level.game.act("call Canvas Success.Continue");
        level.game.act("frames 2");
    }
    EXPECT_EQ(level.pref("LevelID"), last);
    if (const Value scene = level.game.query("scene"); scene.find("name") && scene.find("name")->asString() == "Day_Car") {
        EXPECT_TRUE(level.shows(fmt::format("ChallengeLevels/Challenge_{:02}", last + 1)));
    }
}

}  // namespace
}  // namespace bayline::challenge
