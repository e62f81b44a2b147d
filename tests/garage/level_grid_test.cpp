// The challenge level grid in the garage and the way there and back: locks, stars and best
// times from the saved state, the confirmation that stores "LevelID", and menu -> garage ->
// menu by button and by the back key. The grid is the garage's challenge page.
#include <gtest/gtest.h>

#include <string>

#include "support/game_session.hpp"

namespace bayline::garage {
namespace {

// Drives the running garage through text commands and checks what the challenge page shows and
// which scene a press leads to. Most tests load the menu first, write saved values as preferences,
// then load the garage again so the grid is built from them. Levels count from 0 in the
// preferences and in the tests, while the tile objects count from 1 with two digits: level 0 is
// Level01, level 8 is Level09 and level 9 is Level10. The fixture's helpers read the object states
// and the scene name that the tests compare.
std::string tile(int level) {
    const std::string n = std::to_string(level + 1);
    return "Canvas/Levels/Grid/Tiles/Level" + (level < 9 ? "0" + n : n);
}

class LevelGridTest : public ::testing::Test {
protected:
    // Parents count too, so the challenge page must be open before a lock or star on a tile can
    // read true.
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    std::string scene() { return game.query("scene").find("name")->asString(); }
    // For a test that needs other saved values, write them after this and call openGrid again,
    // which reloads the garage without passing through the menu.
    void openGarage() {
        game.act("load Menu");   // a new player's defaults, as the game starts
        openGrid();
    }
    // The grid is the garage's challenge page, opened from its main page.
    void openGrid() {
        game.act("load Garage");
        game.act("click Canvas/Main/Controls/Levels");
    }
    test::GameSession game;
};

TEST_F(LevelGridTest, OpenLevelsLoseTheirLockAndShowStarsAndBestTime) {
    struct Case {
        int level;
        int stars;        // stored under "Star" + level
        // Kept apart from the stored number because the two differ once the stored one is out of
        // range: 7 shows no star, not three.
        int starsShown;
    };
    const Case cases[] = {{0, 3, 3}, {1, 2, 2}, {2, 1, 1}, {3, 0, 0}, {4, 7, 0}};   // 7: left as designed (none)
    game.act("load Menu");
    // A count, not an index: 4 opens levels 0 to 3, so level 4 is the first that keeps its lock.
    game.act("set-pref int LevelNum 4");
    for (const Case& c : cases) game.act("set-pref int Star" + std::to_string(c.level) + " " + std::to_string(c.stars));
    game.act("set-pref float Minutes0 1");
    // The fraction tells cutting off from rounding: 7.9 must read as 07, where rounding would give
    // 08.
    game.act("set-pref float Seconds0 7.9");
    game.act("set-pref float Minutes2 12");
    game.act("set-pref float Seconds2 30.2");
    openGrid();
    for (const Case& c : cases) {
        EXPECT_EQ(active(tile(c.level) + "/Lock"), c.level >= 4) << c.level;
        // Stars fill from the first: two shown means Star1 and Star2 are on and Star3 is off.
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(active(tile(c.level) + "/Stars/Star" + std::to_string(s)), s <= c.starsShown)
                << "level " << c.level << " star " << s;
    }
    EXPECT_EQ(game.query("get " + tile(0) + "/Time text").asString(), "01:07");
    EXPECT_EQ(game.query("get " + tile(1) + "/Time text").asString(), "00:00") << "never passed";
    EXPECT_EQ(game.query("get " + tile(2) + "/Time text").asString(), "12:30");
    EXPECT_TRUE(active(tile(29) + "/Lock"));
}

TEST_F(LevelGridTest, MoreOpenLevelsThanButtonsOpensEveryButton) {
    game.act("load Menu");
    // Well past the highest tile tested, level 29, so the count cannot be used unchecked as a tile
    // index.
    game.act("set-pref int LevelNum 41");
    openGrid();
    for (int level : {0, 15, 29}) EXPECT_FALSE(active(tile(level) + "/Lock")) << level;
}

TEST_F(LevelGridTest, ConfirmingAnOpenLevelStoresItAndLoadsTheChallengeScene) {
    openGarage();
    game.act("click " + tile(1));
    EXPECT_FALSE(active("Canvas/SelectDialog")) << "after the first run only the first level is open";

    // The saved count changes under a garage already on show, so the grid is opened afresh before
    // level 3 is pressed.
    game.act("set-pref int LevelNum 5");
    openGrid();
    game.act("click " + tile(3));
    EXPECT_TRUE(active("Canvas/SelectDialog"));
    game.act("click Canvas/SelectDialog/Window/Cancel");
    EXPECT_FALSE(active("Canvas/SelectDialog"));
    EXPECT_EQ(game.query("get-pref int LevelID").asNumber(), 0) << "nothing is stored before confirming";

    // A different level from the cancelled one, so a choice left over from the first dialog would
    // store 3 instead of 2.
    game.act("click " + tile(2));
    game.act("click Canvas/SelectDialog/Window/Play");
    // Stops as soon as the scene changes; 300 frames is only the limit, after which the scene
    // check below fails.
    for (int i = 0; i < 300 && scene() != "Day_Car"; ++i) game.act("frames 1");   // loads in the background
    EXPECT_EQ(game.query("get-pref int LevelID").asNumber(), 2);
    EXPECT_EQ(scene(), "Day_Car");
}

TEST_F(LevelGridTest, AGridInsideALevelReloadsTheRunningScene) {
    openGarage();
    game.act("set-pref int LevelNum 3");
    openGrid();
    // Set after the grid is open, since loading the garage brings the flag back to true. The last
    // check relies on that: the scene's name is Garage before and after, so only the restored flag
    // shows a reload.
    game.act("set GarageManager LevelSelect.inGarage false");
    game.act("click " + tile(2));
    game.act("click Canvas/SelectDialog/Window/Play");
    game.act("frames 2");
    EXPECT_EQ(game.query("get-pref int LevelID").asNumber(), 2);
    EXPECT_EQ(scene(), "Garage");
    EXPECT_FALSE(active("Canvas/SelectDialog"));
    EXPECT_TRUE(game.query("get GarageManager LevelSelect.inGarage").asBool()) << "the scene was loaded afresh";
}

TEST_F(LevelGridTest, MenuToGarageAndBackByButtonAndByBackKey) {
    game.act("load Menu");
    EXPECT_TRUE(active("Canvas/MainPanel/Garage"));
    // The second round starts from the menu the first one returned to, so the way back must leave
    // the garage button usable.
    for (const char* back : {"click Canvas/Back", "key tap Escape"}) {
        game.act("click Canvas/MainPanel/Garage");
        game.act("frames 2");
        ASSERT_EQ(scene(), "Garage");
        EXPECT_EQ(game.query("get Canvas/Wallet/Amount text").asString(), "1,400 $");
        game.act(back);
        game.act("frames 30");   // the menu loads in the background behind the overlay
        EXPECT_EQ(scene(), "Menu") << back;
        EXPECT_FALSE(active("Canvas/QuitPanel")) << "the back key that left the garage does not open the menu's quit dialog";
    }
}

TEST_F(LevelGridTest, BackKeyClosesTheOpenDialogBeforeLeaving) {
    openGarage();
    game.act("click " + tile(0));
    ASSERT_TRUE(active("Canvas/SelectDialog"));
    game.act("key tap Escape");
    // Long enough for a background load to finish, so a press that closed the dialog and also left
    // the garage would show up as the wrong scene.
    game.act("frames 30");
    EXPECT_FALSE(active("Canvas/SelectDialog"));
    EXPECT_EQ(scene(), "Garage");
    game.act("key tap Escape");
    game.act("frames 30");
    EXPECT_FALSE(active("Canvas/Levels")) << "then the challenge page, back to the garage's main page";
    EXPECT_TRUE(active("Canvas/Main"));
    EXPECT_EQ(scene(), "Garage");
    game.act("key tap Escape");
    game.act("frames 30");
    EXPECT_EQ(scene(), "Menu");
}

}  // namespace
}  // namespace bayline::garage
