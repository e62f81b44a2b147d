// A level run started from the saved state, paused, resumed, restarted and advanced,
// all through the automation console on the shipped level scene.
#include <gtest/gtest.h>

#include "levelplay/level_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::levelplay {
namespace {

// Runs the shipped level scene through the automation console and checks what a load makes of the
// saved preferences. Preferences are written first, because the load is what turns them into a
// layout, a paint colour, a crash allowance and music settings. The tests then press keys, click
// buttons or call manager methods, and read the outcome back by console query or straight from the
// runtime. Each test has its own session, but loads within one test share its stored keys.
class LevelStartTest : public ::testing::Test {
protected:
    // Writes the given keys, then loads the level scene.
    void startLevel(const std::vector<std::string>& prefs = {}) {
        // Each entry holds type, key and value, so "int CurrentLevel 2" is sent as "set-pref int
        // CurrentLevel 2". Keys stored by an earlier call in the same test are not cleared here.
        for (const auto& p : prefs) game.act("set-pref " + p);
        game.act("load Level");
    }
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    double number(const std::string& line) { return game.query(line).asNumber(); }
    // Looks the manager up on each call, so a test that loads the scene again gets the manager of
    // the running level and not one kept from before the load.
    LevelManager& manager() {
        auto* m = game.runtime().findObjectOfType<LevelManager>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Reads the paint from the renderer on the car's body as a Color, which compares directly with
    // an entry of the manager's carColors.
    Color bodyColour() {
        GameObject* body = game.runtime().findPath("Car/Body");
        EXPECT_NE(body, nullptr);
        return body->getComponent<render::MeshRenderer>()->material()->color();
    }
    test::GameSession game;
};

TEST_F(LevelStartTest, EmptyStoreStartsTheFirstLevel) {
    startLevel();
    EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 01");
    EXPECT_TRUE(active("Levels/Level_01"));
    EXPECT_FALSE(active("Levels/Level_02"));
    EXPECT_EQ(number("time-scale"), 1.0);
    EXPECT_EQ(bodyColour(), manager().carColors[0]);
    // The JSON texts must match exactly, with no tolerance: the car has to stand on the start
    // marker itself, not merely near it. Running extra frames before this check could let physics
    // move the car off it.
    EXPECT_EQ(game.query("get Car Transform.position").toJson(),
              game.query("get Levels/Level_01/CarStart Transform.position").toJson());
    EXPECT_EQ(game.query("get Car Transform.rotation").toJson(),
              game.query("get Levels/Level_01/CarStart Transform.rotation").toJson());
    EXPECT_EQ(game.query("get CameraRig Transform.position").toJson(),
              game.query("get Levels/Level_01/CameraStart Transform.position").toJson());
    EXPECT_EQ(number("get Sounds/Music AudioSource.volume"), 0.0) << "\"Volume\" reads 0.0 until written";
    EXPECT_EQ(number("get LevelManager Getter.crashcount"), 2);
}

// Stored indices count from 0 while labels and layout objects count from 1, so CurrentLevel 2
// gives "Level 03" and Levels/Level_03. The colour index is used as it stands: 3 picks
// carColors[3].
TEST_F(LevelStartTest, StoredLevelAndColourChooseLayoutAndPaint) {
    startLevel({"int CurrentLevel 2", "int CurrentColor 3"});
    EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 03");
    EXPECT_TRUE(active("Levels/Level_03"));
    EXPECT_FALSE(active("Levels/Level_01"));
    EXPECT_EQ(bodyColour(), manager().carColors[3]);
    EXPECT_EQ(game.query("get Car Transform.position").toJson(),
              game.query("get Levels/Level_03/CarStart Transform.position").toJson());
}

TEST_F(LevelStartTest, OutOfRangeStoredIndicesAreClampedAndLogged) {
    // Created before the load, since the messages about the two indices are logged while the level
    // starts.
    test::LogRecorder log;
    startLevel({"int CurrentLevel 50", "int CurrentColor -1"});   // next level after the last layout
    // 50 is one past the last index, so it is held to 49, whose layout object is Level_50. The
    // colour index -1 is held to 0 in the same way.
    EXPECT_EQ(number("get LevelManager LevelManager.Currentlevel"), 49);
    EXPECT_TRUE(active("Levels/Level_50"));
    EXPECT_EQ(bodyColour(), manager().carColors[0]);
    EXPECT_TRUE(log.contains("CurrentLevel = 50 is outside"));
    EXPECT_TRUE(log.contains("CurrentColor = -1 is outside"));
    EXPECT_EQ(number("get-pref int CurrentLevel"), 50) << "the stored value itself is left alone";
}

// The label function is static, so no scene is loaded. The zero stops one level before the numbers
// reach two digits: index 7 gives "Level 08", index 8 gives "Level 9".
TEST_F(LevelStartTest, LevelLabelUsesTheZeroFormUpToTheEighthLevel) {
    const std::pair<int, const char*> cases[] = {
        {0, "Level 01"}, {7, "Level 08"}, {8, "Level 9"}, {19, "Level 20"}, {49, "Level 50"}};
    for (const auto& [index, label] : cases) EXPECT_EQ(LevelManager::levelLabel(index), label) << index;
}

// The step lies between indices 19 and 20: the level labelled "Level 20" still allows two crashes,
// and the one after it allows one.
TEST_F(LevelStartTest, CrashAllowanceDropsToOneFromTheTwentiethLevel) {
    for (const auto& [level, allowance] : {std::pair{0, 2}, {19, 2}, {20, 1}, {25, 1}}) {
        startLevel({"int CurrentLevel " + std::to_string(level)});
        EXPECT_EQ(number("get LevelManager Getter.crashcount"), allowance) << "level index " << level;
    }
}

TEST_F(LevelStartTest, SoundSettingsApplyToTheMusic) {
    startLevel({"int Sound 1", "float Volume 0.7"});
    EXPECT_TRUE(game.query("get Sounds/Music AudioSource.isPlaying").asBool());
    // The query answers with a double, and 0.7 has no exact float form, so the value is narrowed
    // back to float and compared with a small tolerance.
    EXPECT_FLOAT_EQ(static_cast<float>(number("get Sounds/Music AudioSource.volume")), 0.7f);
    // Only Sound is written this time. Volume keeps its stored 0.7, so the stopped music is down
    // to the switch and not to the level.
    startLevel({"int Sound 0"});
    EXPECT_FALSE(game.query("get Sounds/Music AudioSource.isPlaying").asBool()) << "\"Sound\" 0 stops the music";
}

// Crosses the two ways in and out: pause by key and resume by button, then pause by button and
// resume by key.
TEST_F(LevelStartTest, BackKeyAndButtonsPauseAndResume) {
    startLevel();
    game.act("key tap Escape");
    EXPECT_EQ(number("time-scale"), 0.0);
    EXPECT_TRUE(active("Canvas/PausePanel"));
    EXPECT_FALSE(active("Canvas/DrivingInput/Controls"));
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    game.act("click Canvas/PausePanel/Resume");
    // A click is given a frame to take effect before the state is read. The key taps need no such
    // line, because a tap runs frames of its own.
    game.act("frames 1");
    EXPECT_EQ(number("time-scale"), 1.0);
    EXPECT_FALSE(active("Canvas/PausePanel"));
    EXPECT_TRUE(active("Canvas/DrivingInput/Controls"));
    EXPECT_TRUE(active("Canvas/PauseBtn"));
    game.act("click Canvas/PauseBtn");
    game.act("frames 1");
    EXPECT_EQ(number("time-scale"), 0.0);
    game.act("key tap Escape");
    EXPECT_EQ(number("time-scale"), 1.0) << "the back key also resumes";
}

TEST_F(LevelStartTest, BackKeyDoesNothingWhileAnOverlayIsShowing) {
    const char* overlays[] = {"Canvas/ParkBtn", "Canvas/LevelFailPanel", "Canvas/LevelCompletePanel",
                              "Canvas/Information", "Canvas/SettingPanel"};
    for (const char* overlay : overlays) {
        // A fresh load for each overlay hides the one switched on before it, so each has to block
        // the back key by itself.
        startLevel();
        game.act(std::string("set ") + overlay + " active true");
        game.act("key tap Escape");
        EXPECT_EQ(number("time-scale"), 1.0) << overlay;
        EXPECT_FALSE(active("Canvas/PausePanel")) << overlay;
    }
    // With no overlay showing after this load, the used-up allowance is the only thing left that
    // can refuse the pause.
    startLevel();
    game.act("set LevelManager Getter.crashcount 0");
    game.act("key tap Escape");
    EXPECT_EQ(number("time-scale"), 1.0) << "no pause once the crash allowance is used up";
}

TEST_F(LevelStartTest, RestartNextLevelAndMenu) {
    startLevel({"int CurrentLevel 1"});
    // Pausing first leaves the time scale at 0, so the 1.0 read after the restart shows that the
    // restart sets it back.
    game.act("key tap Escape");
    game.act("call LevelManager LevelManager.Restart");
    // The scene change asked for by the call needs frames to happen; the label is read only after
    // them.
    game.act("frames 2");
    EXPECT_EQ(number("time-scale"), 1.0) << "a restarted level runs";
    EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 02");

    // Goes on to the next level, whatever the name suggests: index 1 becomes 2, which is stored
    // and labelled "Level 03".
    game.act("call LevelManager LevelManager.toLevelSelection");
    game.act("frames 2");
    EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 03");
    EXPECT_EQ(number("get-pref int CurrentLevel"), 2);
    EXPECT_EQ(number("get-pref int Level2"), 0) << "going on unlocks nothing";

    // Paused again, so that leaving for the menu also has a stopped clock to set running.
    game.act("key tap Escape");
    game.act("call LevelManager LevelManager.onMainMenu");
    game.act("frames 2");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Menu");
    EXPECT_EQ(number("time-scale"), 1.0);
}

// Calls the manager's method directly instead of clicking, so this covers the opening of the panel
// and not the wiring of a button.
TEST_F(LevelStartTest, SettingsButtonOpensTheSettingsPanel) {
    startLevel();
    game.act("call LevelManager LevelManager.toSettings");
    EXPECT_TRUE(active("Canvas/SettingPanel"));
}

}  // namespace
}  // namespace bayline::levelplay
