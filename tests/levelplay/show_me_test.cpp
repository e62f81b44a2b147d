// "Show me" from the console: the car parks itself from where it stands, through the
// player's controls, and the level records that it was shown.
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

// Each test plays a whole game session through console lines and reads the outcome from stored
// preferences, the car's speed and texts on the canvas. Asking for help sets ShowMeLevel plus the
// level's index to 3 at once, before the car has parked. A finished park sets the Level flag of
// the next index to 1, and ParkedUnaided is 3 only where the park was made without help. The level
// to play is stored in CurrentLevel before "load 1", and the countdown is waited out before the
// car is driven.
TEST(ShowMe, ParksTheCarFromWhereItWasLeftAndRecordsTheHelp) {
    test::GameSession game;
    game.act("set-pref int CurrentLevel 0");
    game.act("load 1");
    game.act("seconds 4");   // the start countdown
    // The car left turned across the lot, off its start.
    GameObject* car = game.runtime().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    // The tag may sit on a part of the car, so the pose is set on the root, which moves the whole
    // car.
    car = car->root();
    car->transform().setPosition({-4.0f, 0.6f, 6.0f});
    car->transform().setRotation(quatFromEuler({0.0f, 120.0f, 0.0f}));
    // These frames also show that loading the level and moving the car do not count as help: the
    // flag is still 0 just before "show-me".
    game.act("frames 30");
    EXPECT_EQ(game.query("get-pref int ShowMeLevel0").asNumber(), 0);
    game.act("show-me");
    EXPECT_EQ(game.query("get-pref int ShowMeLevel0").asNumber(), 3);
    game.act("seconds 60");
    EXPECT_EQ(game.query("get-pref int Level1").asNumber(), 1) << "the next level is unlocked once the car parked";
    EXPECT_EQ(game.query("get-pref int ShowMeLevel1").asNumber(), 0) << "only the level shown is marked";
    EXPECT_EQ(game.query("get-pref int ParkedUnaided0").asNumber(), 0) << "parked with help";
}

TEST(ShowMe, AnyKeyThePlayerPressesHandsTheCarBack) {
    test::GameSession game;
    game.act("set-pref int CurrentLevel 0");
    game.act("load 1");
    game.act("seconds 4");   // the start countdown
    game.act("show-me");
    game.act("seconds 2");
    // Without this check the low speed expected later would also hold for a car that never set
    // off.
    EXPECT_GT(game.query("get Car VehicleController2017.currentSpeed").asNumber(), 0.5) << "the car drives itself";
    game.act("key tap Space");   // a key no drive uses
    game.act("seconds 20");
    EXPECT_LT(game.query("get Car VehicleController2017.currentSpeed").asNumber(), 0.1)
        << "the drive let go of the controls and the car rolled to a stop";
    // Level1 would be 1 if the drive had gone on to park, so 0 shows that the key press ended it
    // for good.
    EXPECT_EQ(game.query("get-pref int Level1").asNumber(), 0) << "the car did not drive on into the bay";
}

TEST(ShowMe, AParkWithoutHelpShowsOnTheLevelCard) {
    test::GameSession game;
    game.act("set-pref int CurrentLevel 0");
    game.act("load 1");
    auto map = loadLevelMap(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(0));
    ASSERT_TRUE(map) << map.error();
    DriverSettings settings;
    // A route is planned on the way only when the map carries no stored solution.
    settings.replan = map->solution.empty();
    WaypointDriver driver(game.runtime(), routeOf(*map, BAYLINE_ASSET_DIR, true), settings);   // the player's own drive
    // The cap of 3600 frames keeps a stuck drive from hanging the test: the outcome is then still
    // Driving, and the assertion below fails with the driver's note.
    for (int frame = 0; frame < 60 * 60 && driver.outcome() == DriveOutcome::Driving; ++frame) {
        driver.step();
        game.host().fixedFrame();
    }
    ASSERT_EQ(driver.outcome(), DriveOutcome::Parked) << driver.note();
    EXPECT_EQ(game.query("get-pref int ParkedUnaided0").asNumber(), 3);
    EXPECT_EQ(game.query("get-pref int ShowMeLevel0").asNumber(), 0);

    game.act("load 0");
    game.act("frames 5");
    game.closeShownAd();   // the level-passed ad stays over the title page until closed
    game.act("click Canvas/MainPanel/Play");
    game.act("frames 10");
    // The answer is an array of object paths, each of which is put into a further query. The first
    // is taken as the card of level index 0 and the second as that of index 1, which was never
    // parked and so has an empty text.
    const Value cards = game.query("find LevelCard");
    ASSERT_FALSE(cards.asArray().empty());
    EXPECT_EQ(game.query(fmt::format("get {}/Unaided text", cards.asArray().front().asString())).asString(),
              "Parked without help");
    EXPECT_EQ(game.query(fmt::format("get {}/Unaided text", cards.asArray()[1].asString())).asString(), "");
}

TEST(ShowMe, RefusesWithTheReasonWhereNoPathLeads) {
    test::GameSession game;
    // The answers themselves are wanted here, since the refusal is the expected result. No scene
    // with a level has been loaded, so the command has nothing to drive.
    auto answers = game.run({"show-me"});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0].find("error"), nullptr);
    EXPECT_EQ(answers[0].find("error")->asString(), "no level in play");
}

}  // namespace
}  // namespace bayline::levelplay

namespace bayline::levelplay {
namespace {

TEST(ShowMeButton, FirstPressDrawsThePathSecondPressDrivesIt) {
    test::GameSession game;
    // Index 9 is the tenth level: its help is recorded in ShowMeLevel9, and parking it opens
    // Level10.
    game.act("set-pref int CurrentLevel 9");
    game.act("load 1");
    game.act("seconds 4");
    EXPECT_EQ(game.query("get Canvas/ShowMeBtn/Label text").asString(), "Show me");
    game.act("click Canvas/ShowMeBtn");
    EXPECT_TRUE(game.query("get Canvas/ShowMeBtn ShowMeButton.pathShown").asBool());
    EXPECT_GT(game.query("get Canvas/ShowMeBtn ShowMeButton.arrowCount").asNumber(), 10);
    EXPECT_EQ(game.query("get Canvas/ShowMeBtn/Label text").asString(), "Drive");
    EXPECT_EQ(game.query("get-pref int ShowMeLevel9").asNumber(), 3) << "drawing the path counts as help";
    game.act("seconds 2");
    // Two seconds pass first, so a drive started by the first press would have shown up as speed.
    EXPECT_LT(game.query("get Car VehicleController2017.currentSpeed").asNumber(), 0.1) << "the car waits for the second press";

    game.act("click Canvas/ShowMeBtn");
    // The second press takes the arrows away and puts the label back at once, while the drive goes
    // on for the seconds that follow.
    EXPECT_FALSE(game.query("get Canvas/ShowMeBtn ShowMeButton.pathShown").asBool());
    EXPECT_EQ(game.query("get Canvas/ShowMeBtn ShowMeButton.arrowCount").asNumber(), 0);
    EXPECT_EQ(game.query("get Canvas/ShowMeBtn/Label text").asString(), "Show me");
    game.act("seconds 60");
    EXPECT_EQ(game.query("get-pref int Level10").asNumber(), 1) << "the car drove the plan into the bay";
    EXPECT_FALSE(game.query("get Canvas/ShowMeBtn active").asBool()) << "no hint over the result panel";
}

}  // namespace
}  // namespace bayline::levelplay
