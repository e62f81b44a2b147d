// The game's one table: which language's table it holds, the fall back to English, the
// cache that keeps a label from parsing a table every frame, and the device language.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "i18n/i18n.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::i18n {
namespace {

// Each test gets its own folder, store and runtime. The folder is declared first because the other
// two are built from its path, and the store comes before the runtime, which is given a pointer to
// it, so that it is destroyed after the runtime. German lacks QUIT on purpose, for the test of a
// missing key.
class GameTable : public ::testing::Test {
protected:
    GameTable() : store(store::SqliteStoreSettings{dir.path() / "state.db"}), runtime(RuntimeSettings{dir.path() / "assets", true}) {
        std::filesystem::create_directories(dir.path() / "assets" / "I18n");
        runtime.setPrefs(&store);
        write("en", "PLAY=Play\nQUIT=Quit\n");
        write("de", "PLAY=Spielen\n");
    }
    void write(const std::string& code, const std::string& text) {
        // Replaces the whole file, so a second call for a code acts as an edit of its table.
        // Binary mode writes the line ends unchanged.
        std::ofstream(dir.path() / "assets" / "I18n" / (code + ".txt"), std::ios::binary) << text;
    }
    I18n& table() { return I18n::of(runtime); }
    std::string play() {
        const std::string* text = table().find("PLAY");
        // A failed lookup becomes a visible text, so a comparison fails with a readable message
        // instead of dereferencing null.
        return text ? *text : "(none)";
    }

    test::TempDir dir;
    store::SqliteStore store;
    Runtime runtime;
};

TEST_F(GameTable, TheFirstUseLoadsTheStoredLanguage) {
    struct Case {
        const char* stored;
        const char* play;
    };
    // Absent, a table code with a table, one without, and values that are no table code.
    const Case cases[] = {{"", "Play"}, {"de", "Spielen"}, {"jp", "Play"}, {"DE", "Play"}, {"../assets/I18n/de", "Play"}};
    for (const Case& c : cases) {
        store.setString(kLanguageKey, c.stored);
        // The stored language is read at a runtime's first use of the table, so each case needs a
        // new runtime. The store is shared and carries the value over.
        Runtime fresh(RuntimeSettings{dir.path() / "assets", true});
        fresh.setPrefs(&store);
        const std::string* text = I18n::of(fresh).find("PLAY");
        ASSERT_NE(text, nullptr) << c.stored;
        EXPECT_EQ(*text, c.play) << "lang \"" << c.stored << "\"";
    }
}

TEST_F(GameTable, ALanguageIsParsedOnceUntilItsFileChanges) {
    table().LoadLanguage("de");
    // Counted after the first load, so the comparisons below measure only further parsing.
    const long parsed = table().parses();
    for (int frame = 0; frame < 5; ++frame) {
        runtime.frame(1.0f / 60.0f);
        for (int label = 0; label < 50; ++label) table().LoadLanguage("de");
    }
    EXPECT_EQ(table().parses(), parsed) << "a frame of translated labels parses no table";
    table().LoadLanguage("en");
    table().LoadLanguage("de");
    EXPECT_EQ(table().parses(), parsed) << "switching back reuses the parsed table";

    write("de", "PLAY=Los geht's\n");   // a designer edits the table while the game runs
    // A single frame of 1/60 s does not complete the second between two looks at the files, so the
    // edit must still go unnoticed.
    runtime.frame(1.0f / 60.0f);
    table().LoadLanguage("de");
    EXPECT_EQ(table().parses(), parsed) << "the files are looked at once a second";
    // 70 frames of 1/60 s are about 1.17 s, enough for the next look. The load after them then
    // parses the changed file exactly once.
    for (int frame = 0; frame < 70; ++frame) runtime.frame(1.0f / 60.0f);
    table().LoadLanguage("de");
    EXPECT_EQ(play(), "Los geht's");
    EXPECT_EQ(table().parses(), parsed + 1);
}

TEST_F(GameTable, AKeyTheTableLacksIsAFailedLookupReportedOnce) {
    table().LoadLanguage("de");
    test::LogRecorder log;
    test::ExpectLogError expected;
    EXPECT_EQ(table().find("QUIT"), nullptr) << "German has no QUIT: no English text stands in";
    // The second lookup fails as well but must add no message: the count below stays at 1.
    EXPECT_EQ(table().find("QUIT"), nullptr);
    EXPECT_EQ(std::count_if(log.messages.begin(), log.messages.end(),
                            [](const log::Message& m) { return m.text.find("QUIT") != std::string::npos; }),
              1);
}

TEST_F(GameTable, WithoutAnEnglishTableTheTableStaysEmpty) {
    // The folder has to go before the first use of the table, because that use does the loading.
    std::filesystem::remove_all(dir.path() / "assets" / "I18n");
    store.setString(kLanguageKey, "de");
    test::LogRecorder log;
    test::ExpectLogError expected;
    // Called for its effect alone: the first use tries to load the stored "de".
    table();
    EXPECT_TRUE(table().Fields.empty());
    EXPECT_TRUE(log.contains("File not found for I18n: Assets/Resources/I18n/de.txt"));
}

TEST_F(GameTable, ReportsTheDeviceLanguageInItsOlderCodes) {
    auto& device = runtime.addService(std::make_unique<device::Device>());
    struct Case {
        const char* device;
        const char* code;
    };
    // The first three are translated to older codes, "de" and "ja" pass through, and the rest
    // become "en". These are not table codes: Japanese is "ja" here but "jp" as a stored language,
    // and "hi" gives "en" although it is a table code.
    const Case cases[] = {{"he", "iw"}, {"id", "in"}, {"be", "by"}, {"de", "de"}, {"ja", "ja"}, {"hi", "en"}, {"xx", "en"}};
    for (const Case& c : cases) {
        device.setLanguageOverride(c.device);
        EXPECT_EQ(table().GetLanguage(), c.code) << c.device;
    }
    device.setLanguageOverride("he");
    EXPECT_EQ(table().Get2LetterISOCodeFromSystemLanguage(), "IW");
    EXPECT_EQ(play(), "Play") << "the device language does not choose the table";
}

}  // namespace
}  // namespace bayline::i18n
