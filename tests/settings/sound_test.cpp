// The sound switch and music volume on the shipped menu and level scenes: first-run
// defaults, the stored choices shown and applied, changes stored at once, click sounds.
#include <gtest/gtest.h>

#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::settings {
namespace {

// These paths belong to the menu scene. The level scene names its panel SettingPanel and keeps its
// music under Sounds, so the level test spells out its own paths.
constexpr const char* kToggle = "Canvas/SettingsPanel/Window/SoundToggle";
constexpr const char* kSlider = "Canvas/SettingsPanel/Window/VolumeSlider";
constexpr const char* kMusic = "Audio/Music";

// Each test has one game and no restart. Choices from an earlier run are imitated by storing them
// before the scene loads.
class SoundTest : public ::testing::Test {
protected:
    // Each entry is type, key and value, such as "int Sound 0". They are stored before the load so
    // that the scene starts with them.
    void openMenu(const std::vector<std::string>& prefs = {}) {
        for (const auto& p : prefs) game.act("set-pref " + p);
        game.act("load Menu");
    }
    double number(const std::string& line) { return game.query(line).asNumber(); }
    bool flag(const std::string& line) { return game.query(line).asBool(); }
    bool musicPlays() { return flag(std::string("get ") + kMusic + " AudioSource.isPlaying"); }
    // True for as long as the click sound lasts, so an earlier click can still be heard here
    // unless time has passed since.
    bool clickPlays() { return flag("get Audio/Click AudioSource.isPlaying"); }
    test::GameSession game;
};

// Nothing is stored beforehand, so the values read back are those the menu wrote itself, including
// firstime, which marks the defaults as done.
TEST_F(SoundTest, FreshStoreGetsTheSoundDefaultsAndMusic) {
    openMenu();
    EXPECT_EQ(number("get-pref int Sound"), 1);
    EXPECT_EQ(number("get-pref float Volume"), 1.0);
    EXPECT_EQ(number("get-pref float firstime"), 1.0);
    EXPECT_TRUE(flag(std::string("get ") + kToggle + " Toggle.isOn"));
    EXPECT_EQ(number(std::string("get ") + kSlider + " Slider.value"), 1.0);
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(number(std::string("get ") + kMusic + " AudioSource.volume"), 1.0);
}

// With firstime already 1 the defaults must not replace the stored 0 and 0.4. The volume reaches
// the source even though the music is not playing. 0.4 has no exact binary form, hence the float
// comparison, while 1.0 can be compared exactly.
TEST_F(SoundTest, LaterStartKeepsTheStoredChoices) {
    openMenu({"float firstime 1", "int Sound 0", "float Volume 0.4"});
    EXPECT_FALSE(flag(std::string("get ") + kToggle + " Toggle.isOn"));
    EXPECT_FALSE(musicPlays());
    EXPECT_FLOAT_EQ(number(std::string("get ") + kMusic + " AudioSource.volume"), 0.4f);
    EXPECT_FLOAT_EQ(number(std::string("get ") + kSlider + " Slider.value"), 0.4f);
    EXPECT_EQ(number("get-pref int Sound"), 0) << "the defaults are written once per installation";
}

TEST_F(SoundTest, SwitchStopsAndStartsTheMusicAndSilencesClicks) {
    openMenu();
    game.act("click Canvas/MainPanel/Settings");
    game.act(std::string("click ") + kToggle);
    EXPECT_EQ(number("get-pref int Sound"), 0);
    EXPECT_FALSE(musicPlays());
    game.act("seconds 1");   // the Settings button's own click dies away
    game.act("click Canvas/SettingsPanel/Window/Done");
    EXPECT_FALSE(clickPlays()) << "clicks stay silent while sound is off";

    // Sound is still off here, so this click is silent too. That makes the clickPlays() at the end
    // proof that the very click that turns the sound on is heard.
    game.act("click Canvas/MainPanel/Settings");
    EXPECT_FALSE(clickPlays());
    game.act(std::string("click ") + kToggle);
    EXPECT_EQ(number("get-pref int Sound"), 1);
    EXPECT_TRUE(musicPlays());
    EXPECT_TRUE(clickPlays());
}

// One value set on the slider has to reach both the music source and the store within a single
// frame.
TEST_F(SoundTest, SliderSetsTheMusicVolumeAndTheStoreInTheSameFrame) {
    openMenu();
    game.act(std::string("call ") + kSlider + " Slider.setValue 0.25");
    game.act("frames 1");
    EXPECT_FLOAT_EQ(number(std::string("get ") + kMusic + " AudioSource.volume"), 0.25f);
    EXPECT_FLOAT_EQ(number("get-pref float Volume"), 0.25f);
}

// The source limits 7.5 to 1.0, and that accepted value is written back, so the store no longer
// holds 7.5 after a frame.
TEST_F(SoundTest, StoredVolumeIsWhatTheSourceAccepted) {
    openMenu({"float firstime 1", "int Sound 1", "float Volume 7.5"});   // an edited save
    game.act("frames 1");
    EXPECT_EQ(number(std::string("get ") + kMusic + " AudioSource.volume"), 1.0);
    EXPECT_EQ(number("get-pref float Volume"), 1.0);
}

// 3 is neither off (0) nor on (1). The music plays all the same, but clicks sound only for a value
// they know as on.
TEST_F(SoundTest, UnknownSwitchValueLeavesTheToggleAndKeepsClicksSilent) {
    openMenu({"float firstime 1", "int Sound 3", "float Volume 1"});
    EXPECT_TRUE(flag(std::string("get ") + kToggle + " Toggle.isOn")) << "as the scene set it";
    EXPECT_TRUE(musicPlays());
    game.act("click Canvas/MainPanel/Controls");
    EXPECT_FALSE(clickPlays());
}

// Stores the values directly because openMenu() would load the menu. The panel is opened through
// LevelManager, and its toggle must act on the level's own music source and the same Sound key.
TEST_F(SoundTest, LevelSettingsPanelSwitchesTheLevelMusic) {
    game.act("set-pref float firstime 1");
    game.act("set-pref int Sound 1");
    game.act("set-pref float Volume 0.5");
    game.act("load Level");
    game.act("call LevelManager LevelManager.toSettings");
    game.act("frames 1");
    const std::string toggle = "Canvas/SettingPanel/Window/SoundToggle";
    EXPECT_TRUE(flag("get " + toggle + " Toggle.isOn"));
    EXPECT_FLOAT_EQ(number("get Sounds/Music AudioSource.volume"), 0.5f);
    game.act("click " + toggle);
    EXPECT_EQ(number("get-pref int Sound"), 0);
    EXPECT_FALSE(flag("get Sounds/Music AudioSource.isPlaying"));
    game.act("click Canvas/SettingPanel/Window/Done");
    EXPECT_FALSE(flag("get Canvas/SettingPanel active"));
}

TEST_F(SoundTest, LinksOpenOnlyWebAddresses) {
    openMenu();
    // Created after the menu has loaded, so the messages checked come from the two link calls and
    // not from the start.
    test::LogRecorder log;
    game.act("call Audio/Click ClickSoundScript.privacyPolicy");
    EXPECT_TRUE(log.contains("open url https://"));
    // Replaces the scene's link with one that is not a web address. The log must show the refusal
    // and no opening of a file: link.
    game.act("set Audio/Click ClickSoundScript.rateUsLink \"file:///etc/passwd\"");
    game.act("call Audio/Click ClickSoundScript.rateUs");
    EXPECT_TRUE(log.contains("refused to open"));
    EXPECT_FALSE(log.contains("open url file:"));
}

}  // namespace
}  // namespace bayline::settings
