// Labels on screen follow the stored language within a frame: the scene labels, the
// labels the game composes, the language picker, and the device-language label.
#include <gtest/gtest.h>

#include <string>

#include "i18n/i18n.hpp"
#include "i18n/i18n_text_translator.hpp"
#include "i18n/language_selector.hpp"
#include "i18n/tables_support.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"
#include "support/game_session.hpp"

namespace bayline::i18n {
namespace {

using test::shipped;

// Every test starts in the menu with no language stored, so labels begin in English. Texts are
// read back through the console, which gives what the label holds after the frames run so far.
class Labels : public ::testing::Test {
protected:
    void SetUp() override { game.act("load Menu"); }
    std::string text(const std::string& path) { return game.query("get " + path + " text").asString(); }
    bayline::test::GameSession game;
};

constexpr const char* kPlay = "Canvas/MainPanel/Play/Label";
constexpr const char* kPicker = "Canvas/LanguagePanel/Window/Choice/Choice";

TEST_F(Labels, TheStoredLanguageShowsOnTheNextFrame) {
    EXPECT_EQ(text(kPlay), "PLAY");
    // These are table codes, so Japanese is "jp". Ending with "en" checks that the labels also
    // come back from another language.
    for (const char* code : {"de", "hi", "jp", "en"}) {
        game.act(std::string("set-pref string lang ") + code);
        game.act("frames 2");
        EXPECT_EQ(text(kPlay), shipped(code, "PLAY")) << code;
    }
}

TEST_F(Labels, ThePickerStoresTheChosenLanguageAndEveryLabelFollows) {
    // Opening the panel is what gets the picker running, and a running picker stores its choice.
    // That is why "en" is stored after one frame although the player has chosen nothing.
    game.act("click Canvas/MainPanel/Language");
    game.act("frames 1");
    EXPECT_FALSE(game.query("get Canvas/MainPanel active").asBool());
    EXPECT_TRUE(game.query("get Canvas/LanguagePanel active").asBool());
    EXPECT_EQ(game.query("get-pref string lang").asString(), "en") << "the list's own choice is stored once the picker runs";

    // The value is a zero-based index into the list's options: English, Hindi, German.
    game.act(std::string("call ") + kPicker + " Dropdown.setValue 2");   // "German"
    game.act("frames 2");   // the frame that stores the choice, and the next
    EXPECT_EQ(game.query("get-pref string lang").asString(), "de");
    EXPECT_EQ(text("Canvas/LanguagePanel/Window/Title"), shipped("de", "LANGUAGE"));
    EXPECT_EQ(text("Canvas/LanguagePanel/Window/Choice/Label"), shipped("de", "LANGUAGE_2"));

    // The main panel was inactive while the language changed, so its labels could not follow until
    // this click shows it again.
    game.act("click Canvas/LanguagePanel/Window/Done");
    game.act("frames 1");
    EXPECT_EQ(text(kPlay), shipped("de", "PLAY"));
    EXPECT_EQ(text("Canvas/MainPanel/Garage/Label"), shipped("de", "GARAGE_2"));
}

TEST(LanguagePicker, FindsTheCodeByTheOptionsText) {
    // The codes are the tables' own and partly differ from the ISO ones, such as "fe" for French
    // and "It" with a capital. The option text must match exactly: another case, the language's
    // own name or a code given as the option all yield an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "en"}, {"Hindi", "hi"},   {"German", "de"},  {"French", "fe"}, {"Italian", "It"},
        {"Chinese", "ci"}, {"Russian", "re"}, {"Turkish", "tr"}, {"Japanese", "jp"},
        {"german", ""},    {"Deutsch", ""},   {"", ""},          {"en", ""},
    };
    for (const auto& [option, code] : cases) EXPECT_EQ(languageSelector::codeOfOption(option), code) << option;
}

TEST_F(Labels, APickerWithoutItsListDoesNothing) {
    // The object has a picker but no dropdown and no panels, so both the frame update and the
    // click must cope with nothing to work on. The menu's own picker stays closed in this test and
    // so stores nothing either.
    GameObject& panel = game.runtime().createObject("LonePicker");
    auto& picker = panel.addComponent<languageSelector>();
    game.act("frames 2");
    picker.onclick();   // no panels named either
    game.act("frames 1");
    EXPECT_EQ(game.query("get-pref string lang").asString(), "") << "nothing stored";
}

TEST_F(Labels, ThePickerShowsTheStoredLanguageWhenItStarts) {
    // Stored before the panel opens, because the picker takes the stored language when it starts.
    // Its list then has to move to Japanese, index 8, before the choice is written back; otherwise
    // the list's first option would replace "jp".
    game.act("set-pref string lang jp");
    game.act("click Canvas/MainPanel/Language");
    game.act("frames 1");
    EXPECT_EQ(game.query(std::string("get ") + kPicker + " Dropdown.value").asWholeInt().value_or(-1), 8);
    EXPECT_EQ(game.query("get-pref string lang").asString(), "jp");
}

TEST_F(Labels, ComposedLabelsKeepTheirValuesInEveryLanguage) {
    game.act("click Canvas/MainPanel/Play");
    game.act("frames 2");
    const std::string badge = "Canvas/LevelSelection/LevelBadge/LevelText";
    const std::string details = "Canvas/LevelSelection/Cards/Card01/Details";
    // English is compared with literal texts, while the other languages are compared with their
    // tables, the badge with "01" filled into its pattern.
    EXPECT_EQ(text(badge), "LEVEL 01") << "English is the game's own wording, byte for byte";
    EXPECT_EQ(text(details), "Open lot");
    for (const char* code : {"re", "ci"}) {
        game.act(std::string("set-pref string lang ") + code);
        game.act("frames 2");
        EXPECT_EQ(text(badge), shipped(code, "LEVEL_LABEL", {"01"})) << code;
        EXPECT_EQ(text(details), shipped(code, "DETAIL_OPEN_LOT")) << code;
        EXPECT_EQ(text("Canvas/LevelSelection/Cards/Card01/Title"), shipped(code, "LEVEL_NAME_01")) << code;
    }
}

TEST_F(Labels, ADeviceCodeLabelAndAnUnregisteredFixedLabel) {
    Runtime& rt = game.runtime();
    // Device and stored language differ on purpose, so a label showing German cannot be mistaken
    // for one showing the device's code. "he" is expected as "iw".
    rt.service<device::Device>()->setLanguageOverride("he");
    game.act("set-pref string lang de");
    GameObject& iso = rt.createObject("IsoLabel");
    iso.addComponent<ui::Text>().text = "?";
    // This id gives the device's language code instead of a text from the table.
    iso.addComponent<I18nTextTranslator>().TextId = "ISOCode";
    GameObject& fixed = rt.createObject("FixedLabel");
    fixed.addComponent<ui::Text>().text = "scene text";
    auto& translator = fixed.addComponent<I18nTextTranslator>();
    translator.TextId = "PLAY";
    translator.change = true;
    // A precondition, not the result: the case below is about a translator with change set that is
    // not the registered one. Its label must keep "scene text" and not take the German text for
    // PLAY.
    ASSERT_NE(I18n::of(rt).registeredTranslator(), &translator) << "the menu's first label is the registered one";
    game.act("frames 2");
    EXPECT_EQ(iso.getComponent<ui::Text>()->text, "iw") << "the device's code, whatever the table";
    EXPECT_EQ(fixed.getComponent<ui::Text>()->text, "scene text");
}

}  // namespace
}  // namespace bayline::i18n
