// The settings panel and its loader on the shipped menu, garage and level scenes, driven
// through the console: what is stored, what the renderer is told (`render-settings`) after
// a restart, and the frame-time readout. A restart is a second game on the same data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/ui/immediate_gui.hpp"
#include "platform/ui/ui_system.hpp"
#include "settings/fps.hpp"
#include "support/game_session.hpp"
#include "support/temp_dir.hpp"

namespace bayline::settings {
namespace {

constexpr const char* kPanel = "SettingsCorner/GraphicsPanel";
// Both prefixes end in a slash, so a test appends a row name and the control: kSwitches +
// "Bloom/Switch" is the object to click, and a further " Toggle.isOn" names the component and
// property to read.
constexpr const char* kSwitches = "SettingsCorner/GraphicsPanel/Window/Switches/";
constexpr const char* kChoices = "SettingsCorner/GraphicsPanel/Window/Choices/";
constexpr const char* kMenuCamera = "Main Camera";

// The three words that follow set-pref, kept as text and joined with spaces: {"int", "Quality",
// "3"} is sent as "set-pref int Quality 3".
struct StoredPref {
    std::string type, key, value;
};

// GoogleTest builds a new fixture for each test, so every test begins with a data folder of its
// own, while all the games launched inside one test share it. That sharing is what makes a second
// launch() a restart.
class SettingsTest : public ::testing::Test {
protected:
    // A game on the shared data folder: a fresh start of the program.
    std::unique_ptr<test::GameSession> launch() {
        return std::make_unique<test::GameSession>([this](app::Options& o) { o.dataDir = data.path(); });
    }
    // Stores the values in one run, then starts again into `scene`.
    std::unique_ptr<test::GameSession> restartWith(const std::vector<StoredPref>& prefs, const std::string& scene = "Menu") {
        {
            // The inner scope destroys the first game before the second one opens the same folder,
            // so the second can know the values only from what was stored there.
            auto first = launch();
            for (const auto& p : prefs) first->act("set-pref " + p.type + " " + p.key + " " + p.value);
        }
        auto game = launch();
        // The scene is loaded only in the second game, after the values are already stored. The
        // two frames let the scene run before the caller's first query.
        game->act("load " + scene);
        game->act("frames 2");
        return game;
    }
    // Asks again on each call, so it gives the state at that moment. The field is copied out
    // because the answer is a local; a field that is absent gives a default Value, which leaves
    // the caller's comparison to report it instead of dereferencing null.
    static Value inUse(test::GameSession& game, const std::string& field) {
        const Value answer = game.query("render-settings");
        const Value* v = answer.find(field);
        return v ? *v : Value();
    }
    // Needs a loaded scene that has a SettingsCorner, such as Menu or Garage. The extra frame lets
    // the panel run once before a test reads or clicks its controls.
    static void openPanel(test::GameSession& game) {
        game.act("click SettingsCorner/Buttons/GraphicsButton");
        game.act("frames 1");
    }
    // Counts the FPS components in the running game. The cast to int keeps the comparisons with
    // plain literals free of signed and unsigned mixing.
    static int readouts(test::GameSession& game) {
        return static_cast<int>(game.runtime().findObjectsOfType<FPS>().size());
    }
    // Being a fixture member, the folder outlives the games, which are locals of the test bodies.
    test::TempDir data;
};

// One stored preference and what the renderer should report for it after a restart.
struct EngineCase {
    const char* name;
    StoredPref stored;
    const char* field;
    // Text lets one field cover numbers, booleans and pairs, such as "2", "true" and "[960, 540]".
    // The comparison is between strings, so the space after the comma counts.
    std::string expected;   // the answer's field as JSON text
};

// SettingsTest already derives from ::testing::Test, so only the parameter interface is added
// here; TestWithParam would bring in a second Test base.
class StoredEngineSetting : public SettingsTest, public ::testing::WithParamInterface<EngineCase> {};

// Each stored value is what the renderer uses after a restart, before any panel opens; a
// value outside what the setting knows leaves the renderer's own (quality 2, 4x, vsync on).
TEST_P(StoredEngineSetting, IsInForceAfterARestart) {
    // The first check runs with the panel still closed, so the value must have been applied by the
    // scene's start. The second catches a panel that, while filling in its controls, writes a
    // different value back to the renderer.
    auto game = restartWith({GetParam().stored});
    EXPECT_EQ(inUse(*game, GetParam().field).toJson(), GetParam().expected);
    openPanel(*game);
    EXPECT_EQ(inUse(*game, GetParam().field).toJson(), GetParam().expected) << "opening the panel changes nothing";
}

// Several stored values are list positions, not amounts: AntiAliasing 1 gives 2 samples and 3
// gives 8. AntiAliasing 4 is past the end, so the reported 4 is the renderer's default and not the
// stored number. Bloom is on only for 3 in these cases, so 1 leaves it off, whereas vSync 1 and 3
// both report 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredEngineSetting,
    ::testing::Values(EngineCase{"Quality0", {"int", "Quality", "0"}, "quality", "0"},
                      EngineCase{"Quality4", {"int", "Quality", "4"}, "quality", "4"},
                      EngineCase{"QualityOutside", {"int", "Quality", "9"}, "quality", "2"},
                      EngineCase{"AntiAliasingOff", {"int", "AntiAliasing", "0"}, "antiAliasing", "0"},
                      EngineCase{"AntiAliasing2", {"int", "AntiAliasing", "1"}, "antiAliasing", "2"},
                      EngineCase{"AntiAliasing8", {"int", "AntiAliasing", "3"}, "antiAliasing", "8"},
                      EngineCase{"AntiAliasingOutside", {"int", "AntiAliasing", "4"}, "antiAliasing", "4"},
                      EngineCase{"TextureLimit", {"int", "TextureSampler", "2"}, "textureLimit", "2"},
                      EngineCase{"VSyncOff", {"int", "vSync", "0"}, "vSync", "0"},
                      EngineCase{"VSyncOn", {"int", "vSync", "3"}, "vSync", "1"},
                      EngineCase{"VSyncOtherValue", {"int", "vSync", "1"}, "vSync", "1"},
                      EngineCase{"Resolution", {"int", "Resolution", "0"}, "resolution", "[960, 540]"},
                      EngineCase{"ResolutionOutside", {"int", "Resolution", "7"}, "resolution", "[1280, 720]"},
                      EngineCase{"ResolutionNegative", {"int", "Resolution", "-1"}, "resolution", "[1280, 720]"},
                      EngineCase{"Bloom", {"int", "Bloom", "3"}, "bloom", "true"},
                      EngineCase{"BloomOtherValue", {"int", "Bloom", "1"}, "bloom", "false"},
                      EngineCase{"ColorGrading", {"int", "colorGrading", "3"}, "colorGrading", "true"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three settings are stored and two are left alone, so the panel has to show stored choices and
// renderer defaults side by side.
TEST_F(SettingsTest, APanelShowsWhatIsInForce) {
    auto game = restartWith({{"int", "Quality", "3"}, {"int", "AntiAliasing", "1"}, {"int", "Bloom", "3"}});
    openPanel(*game);
    EXPECT_EQ(game->query(std::string("get ") + kChoices + "Quality/Choice Dropdown.value").asNumber(), 3);
    EXPECT_EQ(game->query(std::string("get ") + kChoices + "AntiAliasing/Choice Dropdown.value").asNumber(), 1);
    EXPECT_TRUE(game->query(std::string("get ") + kSwitches + "Bloom/Switch Toggle.isOn").asBool());
    // Never chosen: the renderer's defaults, shown without storing anything.
    EXPECT_EQ(game->query(std::string("get ") + kChoices + "Resolution/Choice Dropdown.value").asNumber(), 1) << "1280 x 720";
    EXPECT_TRUE(game->query(std::string("get ") + kSwitches + "VSync/Switch Toggle.isOn").asBool());
    // Two more frames give a late write the chance to show. The keys must still read 0, the answer
    // for a key that was not stored. Since 0 is also the list position of 960 x 540, the last
    // check confirms that the renderer still uses 1280 x 720.
    game->act("frames 2");
    EXPECT_EQ(game->query("get-pref int Resolution").asNumber(), 0);
    EXPECT_EQ(game->query("get-pref int vSync").asNumber(), 0);
    EXPECT_EQ(inUse(*game, "resolution").toJson(), "[1280, 720]");
}

// The stored 3 stays in place throughout; only the scene changes. Bloom is first seen on in the
// garage, so the later false comes from loading level 1 and not from a value that failed to load.
TEST_F(SettingsTest, AnEffectStaysOffInASceneWithoutASettingsPanel) {
    auto game = restartWith({{"int", "Bloom", "3"}, {"int", "colorGrading", "3"}}, "Garage");
    EXPECT_TRUE(inUse(*game, "bloom").asBool()) << "the garage has a settings panel";
    game->act("load 1");
    game->act("frames 2");
    EXPECT_FALSE(inUse(*game, "bloom").asBool());
}

struct SwitchCase {
    // The row is the object's name in the panel and the key its name in the store. They can differ
    // in case: row ColorGrading stores under colorGrading.
    const char* row;
    const char* key;
    const char* field;   // in render-settings; empty: nothing on screen follows it
};

// Uses launch() directly instead of restartWith(), so each switch starts from what a first run
// stores.
class SettingsSwitch : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

// A click stores the other value (3 or 0) at the end of its frame and the renderer follows;
// a second click takes it back. Ambient sound starts on (the first-run defaults).
TEST_P(SettingsSwitch, StoresAtTheEndOfTheFrameAndApplies) {
    auto game = launch();
    game->act("load Menu");
    game->act("frames 1");
    openPanel(*game);
    const std::string field = GetParam().field;
    // With no field to follow, the renderer is not asked and only the stored value is checked.
    const std::string before = field.empty() ? "" : inUse(*game, field).toJson();
    const std::string pref = std::string("get-pref int ") + GetParam().key;
    // The starting value is read, not assumed, because it differs by switch: AmbientSound starts
    // at 3, so its first click must store 0, while a switch starting at 0 must store 3.
    const double stored = game->query(pref).asNumber();
    game->act(std::string("click ") + kSwitches + GetParam().row + "/Switch");
    // The value is stored at the end of the frame, so a frame has to pass before the store and the
    // renderer are read.
    game->act("frames 1");
    EXPECT_EQ(game->query(pref).asNumber(), stored == 3 ? 0 : 3);
    if (!field.empty()) {
        EXPECT_NE(inUse(*game, field).toJson(), before);
    }
    game->act(std::string("click ") + kSwitches + GetParam().row + "/Switch");
    game->act("frames 1");
    EXPECT_EQ(game->query(pref).asNumber(), stored);
    if (!field.empty()) {
        EXPECT_EQ(inUse(*game, field).toJson(), before);
    }
}

// An empty third value marks a switch that has no field to compare in render-settings. The row
// name doubles as the test's name.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsSwitch,
                         ::testing::Values(SwitchCase{"Bloom", "Bloom", "bloom"}, SwitchCase{"ColorGrading", "colorGrading", "colorGrading"},
                                           SwitchCase{"Shaft", "Shaft", ""}, SwitchCase{"ShowFPS", "ShowFPS", ""},
                                           SwitchCase{"AmbientSound", "AmbientSound", ""}),
                         [](const auto& info) { return std::string(info.param.row); });

// The values passed to setValue are list positions: 3 selects 8 samples for AntiAliasing and 1920
// x 1080 for Resolution. AntiAliasing is set before Quality on purpose of the check: the 8 must
// survive the later change to quality 0.
TEST_F(SettingsTest, ChoosingAnOptionStoresItAndApplies) {
    auto game = launch();
    game->act("load Menu");
    openPanel(*game);
    game->act(std::string("call ") + kChoices + "AntiAliasing/Choice Dropdown.setValue 3");
    game->act(std::string("call ") + kChoices + "Quality/Choice Dropdown.setValue 0");
    game->act(std::string("call ") + kChoices + "Textures/Choice Dropdown.setValue 1");
    game->act(std::string("call ") + kChoices + "Resolution/Choice Dropdown.setValue 3");
    EXPECT_EQ(game->query("get-pref int AntiAliasing").asNumber(), 3);
    const Value use = game->query("render-settings");
    EXPECT_EQ(use.find("antiAliasing")->asNumber(), 8);
    EXPECT_EQ(use.find("quality")->asNumber(), 0);
    EXPECT_EQ(use.find("textureLimit")->asNumber(), 1);
    EXPECT_EQ(use.find("resolution")->toJson(), "[1920, 1080]");
    EXPECT_TRUE(use.find("fullScreen")->asBool()) << "a headless run keeps no window, so full screen is taken";
}

// The first game switches the sound off in the menu and ends with its scope. The second opens the
// garage, so the silence there has to come from the stored 0, and a later start must not put the
// first-run default back.
TEST_F(SettingsTest, TheAmbientSoundFollowsItsSwitchAndTheStore) {
    const std::string playing = "get SettingsCorner/Ambience AudioSource.isPlaying";
    {
        auto game = launch();
        game->act("load Menu");
        game->act("frames 1");
        EXPECT_TRUE(game->query(playing).asBool()) << "on by the first-run defaults";
        openPanel(*game);
        game->act(std::string("click ") + kSwitches + "AmbientSound/Switch");
        EXPECT_FALSE(game->query(playing).asBool());
        EXPECT_EQ(game->query("get-pref int AmbientSound").asNumber(), 0);
    }
    auto game = launch();
    game->act("load Garage");
    game->act("frames 1");
    EXPECT_FALSE(game->query(playing).asBool());
}

// Sixty frames of 1/60 s make one second, so the average is about 60. 59 is accepted as well,
// since an average a hair under 60 shows as 59 when its fraction is dropped.
TEST_F(SettingsTest, TheAverageFrameRateLabelCountsSinceTheStart) {
    auto game = launch();
    game->act("load Menu");
    openPanel(*game);
    game->act("frames 60");
    const std::string shown = game->query("get SettingsCorner/GraphicsPanel/Window/AverageRate Text.text").asString();
    EXPECT_TRUE(shown == "60 FPS" || shown == "59 FPS") << shown << ": the console's frames last 1/60 s";
}

// "ShowFPS" gives one readout however often it is applied: scene loads, restarts, the panel
// opening again, the switch going off and on.
TEST_F(SettingsTest, TheFrameTimeReadoutIsNeverDoubled) {
    // The count is taken after each kind of repeat: a restart, closing and reopening the panel,
    // then loading the menu again and opening its panel.
    auto game = restartWith({{"int", "ShowFPS", "3"}});
    EXPECT_EQ(readouts(*game), 1);
    openPanel(*game);
    game->act("click SettingsCorner/GraphicsPanel/Window/Done");
    openPanel(*game);
    game->act("load Menu");
    game->act("frames 2");
    openPanel(*game);
    EXPECT_EQ(readouts(*game), 1);
    // Going through 0 shows that the switch removes the readout, so the 1 after the next click is
    // a new one and not the old one left behind.
    game->act(std::string("click ") + kSwitches + "ShowFPS/Switch");
    game->act("frames 2");
    EXPECT_EQ(readouts(*game), 0);
    game->act(std::string("click ") + kSwitches + "ShowFPS/Switch");
    game->act("frames 2");
    EXPECT_EQ(readouts(*game), 1);
    // The single readout has to sit on the main camera's object.
    EXPECT_EQ(game->runtime().findObjectsOfType<FPS>().front()->gameObject().path(), kMenuCamera);
}

TEST_F(SettingsTest, TheReadoutShowsTheSmoothedFrameTimeAtAFifteenthOfTheScreen) {
    auto game = restartWith({{"int", "ShowFPS", "3"}});
    // 120 frames are two seconds of game time, enough for the smoothed value to settle: 1/60 s is
    // 16.67 ms, shown as 16.7.
    game->act("frames 120");
    const auto& labels = game->runtime().service<ui::UiSystem>()->gui().labels();
    // Stops the test here if the count is wrong, because the lines below index the first label.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)") << "settled on the console's 1/60 s frames";
    EXPECT_EQ(labels[0].style.fontSize, 48) << "720 * 2 / 30";
    EXPECT_EQ(labels[0].rect.height, 48.0f);
}

// Calls the static formatter with no game running. A frame time of 0 must give 0 fps and not the
// result of dividing by zero; 0.02 s gives 20.0 ms and 1 / 0.02 = 50 fps.
TEST(FrameTimeReadout, IsFiniteBeforeAnyFrameIsMeasured) {
    EXPECT_EQ(FPS::readout(0.0f), "0.0 ms (0 fps)");
    EXPECT_EQ(FPS::readout(0.02f), "20.0 ms (50 fps)");
}

}  // namespace
}  // namespace bayline::settings
