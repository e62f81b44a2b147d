// The menu's pages and helpers: the quit dialog on the back key, the hand-over keys, the
// settings page flag, leaving by scene name, swatch buttons, the challenge level loader,
// and the next-level button of the last level.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::menus {
namespace {

// Goes through the menu the way a player does, with key taps and clicks, and checks which panels
// are active, which scene is loaded and what is stored. Two tests load small scenes of their own
// from the fixtures folder, and the helper for that runs one frame before any check. The session
// is shared by all steps of a test, so the tests that loop over cases write their preferences
// again for each case or depend on the order of the cases.
class NavigationTest : public ::testing::Test {
protected:
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    void loadFixture(const std::string& file) {
        auto r = game.runtime().loadSceneFileNow(std::filesystem::path(BAYLINE_TEST_FIXTURES) / "menus" / file, file, 9);
        ASSERT_TRUE(r) << r.error();
        game.act("frames 1");
    }
    test::GameSession game;
};

// The dialog is closed once by the key and once by its Stay button, and neither way may leave a
// request to quit behind.
TEST_F(NavigationTest, BackKeyOpensAndClosesTheQuitDialog) {
    game.act("load Menu");
    game.act("key tap Escape");
    EXPECT_TRUE(active("Canvas/QuitPanel"));
    game.act("key tap Escape");
    EXPECT_FALSE(active("Canvas/QuitPanel"));
    game.act("key tap Escape");
    game.act("click Canvas/QuitPanel/Window/Stay");
    EXPECT_FALSE(active("Canvas/QuitPanel"));
    EXPECT_FALSE(game.runtime().quitRequested());
}

TEST_F(NavigationTest, BackKeyDoesNothingWhileSettingsAreOpen) {
    game.act("load Menu");
    game.act("click Canvas/MainPanel/Settings");
    game.act("key tap Escape");
    EXPECT_FALSE(active("Canvas/QuitPanel"));
    EXPECT_TRUE(active("Canvas/SettingsPanel"));
}

TEST_F(NavigationTest, QuitButtonQuitsTheGame) {
    game.act("load Menu");
    game.act("key tap Escape");
    game.act("click Canvas/QuitPanel/Window/Leave");
    // Leaving only raises a request on the runtime, which is why the test can still read it
    // afterwards.
    EXPECT_TRUE(game.runtime().quitRequested());
}

TEST_F(NavigationTest, HandOverKeysChooseTheOpeningPanel) {
    struct Case {
        int toLevelSelection, restart;
        bool mainShown, listShown;
        int toLevelSelectionAfter, restartAfter;
    };
    // A row holds the two stored keys, the panels they must open, and the keys left after the
    // load. One load uses up one key at most: 1/1 leaves 0/1, which is the third row, so the next
    // load would open the list again and clear Restart.
    const Case cases[] = {
        {0, 0, true, false, 0, 0},
        {1, 1, false, true, 0, 1},   // only the level list; "Restart" waits for the next time
        {0, 1, false, true, 0, 0},   // the menu has no pause panel: the level list stands in
    };
    for (const Case& c : cases) {
        // Both keys are written even when they are 0, since the case before may have left one set.
        game.act("set-pref int ToLevelSelection " + std::to_string(c.toLevelSelection));
        game.act("set-pref int Restart " + std::to_string(c.restart));
        game.act("load Menu");
        const std::string name = std::to_string(c.toLevelSelection) + "/" + std::to_string(c.restart);
        EXPECT_EQ(active("Canvas/MainPanel"), c.mainShown) << name;
        EXPECT_EQ(active("Canvas/LevelSelection"), c.listShown) << name;
        EXPECT_EQ(game.query("get-pref int ToLevelSelection").asNumber(), c.toLevelSelectionAfter) << name;
        EXPECT_EQ(game.query("get-pref int Restart").asNumber(), c.restartAfter) << name;
    }
}

TEST_F(NavigationTest, SettingsPageFollowsTheAnimatorFlag) {
    game.act("load Menu");
    game.act("frames 1");
    EXPECT_EQ(game.query("get Canvas/MainPanel Animator.state").asString(), "Main");
    game.act("click Canvas/MainPanel/Settings");
    // The click only sets the animator's flag; the state is read after a frame in which the
    // animator can follow it.
    game.act("frames 1");
    EXPECT_EQ(game.query("get Canvas/MainPanel Animator.state").asString(), "Settings");
    game.act("click Canvas/SettingsPanel/Window/Done");
    game.act("frames 1");
    EXPECT_EQ(game.query("get Canvas/MainPanel Animator.state").asString(), "Main");
    EXPECT_FALSE(active("Canvas/SettingsPanel"));
    EXPECT_EQ(game.query("get Audio/Music AudioSource.clip").asString(), "MenuMusic");
}

TEST_F(NavigationTest, LeavingForAnUnknownSceneKeepsTheMenu) {
    game.act("load Menu");
    {
        // The error in the log is expected here, and the braces limit that to the failed change of
        // scene, so the checks below run without the guard.
        test::ExpectLogError expected;
        game.act("call MenuManager MainMenu.LoadLevel Showroom");
        game.act("frames 2");
    }
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Menu");
    EXPECT_FALSE(active("Canvas/LoadingOverlay")) << "the overlay does not hide the menu for good";
}

TEST_F(NavigationTest, NextLevelButtonIsHiddenOnlyOnTheLastLevel) {
    // Index 48 still has a level after it, while 49 is the last of the fifty.
    for (const auto& [level, shown] : {std::pair{48, true}, std::pair{49, false}}) {
        game.act("set-pref int CurrentLevel " + std::to_string(level));
        game.act("load Level");
        // No level is passed in this test, so the panel is switched on by hand; its buttons could
        // not be active under a hidden parent.
        game.act("set Canvas/LevelCompletePanel active true");
        EXPECT_EQ(active("Canvas/LevelCompletePanel/Next"), shown) << level;
        EXPECT_TRUE(active("Canvas/LevelCompletePanel/Menu")) << level;
    }
}

TEST_F(NavigationTest, SwatchButtonPaintsEveryListedObject) {
    loadFixture("swatches.json");
    auto green = game.runtime().assets().load<render::Material>("BayGreen");
    ASSERT_TRUE(green);
    auto material = [&](const char* path) {
        // The shared material is read, so comparing two results tells whether the object still
        // uses the very same material, not merely an equal colour.
        return game.runtime().findPath(path)->getComponent<render::MeshRenderer>()->sharedMaterial();
    };
    const auto before = material("BodyA");
    // The button with an empty list goes first, while the body still has the material it was
    // loaded with.
    game.act("click Canvas/Empty");
    EXPECT_EQ(material("BodyA"), before) << "an empty list paints nothing";
    game.act("click Canvas/Green");
    EXPECT_EQ(material("BodyA")->color(), green.value()->color());
    EXPECT_EQ(material("BodyB")->color(), green.value()->color());
}

TEST_F(NavigationTest, ChallengeLoaderShowsOnlyTheStoredLayout) {
    // A null entry leaves LevelID unset, which must show layout A. That case has to come first,
    // because a stored value stays for the rest of the test. The value 2 picks C as the third
    // layout, and 9 is past the end, so it also shows C but with a warning.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {nullptr, "A", false}, {"2", "C", false}, {"9", "C", true}};
    for (const auto& [stored, shown, warned] : cases) {
        if (stored) game.act(std::string("set-pref int LevelID ") + stored);
        // The recorder must exist before the scene loads, since the warning is logged while the
        // loader picks its layout.
        test::LogRecorder log;
        loadFixture("challenge_level.json");
        // All three layouts are checked each time, so one left on beside the right one fails the
        // test.
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(active(std::string("Layouts/") + name), std::string(name) == shown) << name;
        EXPECT_EQ(log.contains("LevelID = 9 is outside"), warned);
    }
}

}  // namespace
}  // namespace bayline::menus
