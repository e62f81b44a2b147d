// The nine shipped tables against the English one and against the scene data: the same
// keys, the values of composed labels kept, nothing left in English that is not the same
// word in the language, and every key the data names present.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "i18n/i18n.hpp"
#include "i18n/tables_support.hpp"
#include "platform/core/value.hpp"

namespace bayline::i18n {
namespace {

using test::readFile;
using test::shippedTable;

// Gathers each single-digit marker with its repeats, in sorted order, so two texts compare equal
// when they use the same markers equally often, wherever they stand. "{1} of {0}" matches "{0} of
// {1}", but "{0} {0}" does not match "{0}". A marker with two digits, such as {10}, is not seen.
std::multiset<std::string> placeholders(const std::string& text) {
    std::multiset<std::string> found;
    static const std::regex pattern(R"(\{[0-9]\})");
    // The iterator refers to the text and the pattern without copying them, so both must outlive
    // the loop. A default-made iterator marks the end.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Keys a language may leave as in English, from tools/i18n/same_as_english/CODE.txt.
std::set<std::string> sameAsEnglish(const std::string& code) {
    std::set<std::string> keys;
    // A list that cannot be opened reads as an empty string and gives an empty set, so that
    // language may leave no text as in English.
    std::istringstream lines(readFile(std::filesystem::path(BAYLINE_SOURCE_DIR) / "tools" / "i18n" / "same_as_english" / (code + ".txt")));
    for (std::string line; std::getline(lines, line);) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // "KEY_A  # same word" ends as "KEY_A". Dropping all whitespace also removes the '\r' that
        // a binary read leaves in. The unsigned char matters because isspace is undefined for
        // negative values.
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }), line.end());
        if (!line.empty()) keys.insert(line);
    }
    return keys;
}

TEST(ShippedTables, EveryLanguageHasEveryTextOfTheEnglishTable) {
    const LanguageTable english = shippedTable("en");
    ASSERT_FALSE(english.error) << *english.error;
    for (std::string_view code : kLanguageCodes) {
        const std::string c(code);
        const LanguageTable table = shippedTable(c);
        SCOPED_TRACE(c);
        // This ends the whole test, so languages after a table that does not parse go unchecked.
        ASSERT_FALSE(table.error) << *table.error;
        const std::set<std::string> allowed = sameAsEnglish(c);
        for (const auto& [key, text] : english.entries) {
            auto it = table.entries.find(key);
            if (it == table.entries.end()) {
                ADD_FAILURE() << key << " is missing";
                // There is no entry to compare, and the checks below would read through the end
                // iterator.
                continue;
            }
            EXPECT_EQ(placeholders(it->second), placeholders(text)) << key << ": " << it->second;
            EXPECT_EQ(std::count(it->second.begin(), it->second.end(), '\n'), std::count(text.begin(), text.end(), '\n'))
                << key << ": the line breaks";
            // English measured against itself would match on every key, hence the exception. The
            // list permits equal texts without requiring them: a listed key that has since been
            // translated still passes.
            if (c != "en" && it->second == text) {
                EXPECT_TRUE(allowed.count(key)) << key << " is left in English: \"" << text << "\"";
            }
        }
        // The other direction: a key that was renamed or dropped in English shows up here as a
        // leftover.
        for (const auto& entry : table.entries) {
            EXPECT_TRUE(english.entries.count(entry.first)) << entry.first << " is not an English key";
        }
    }
}

// Every string under a "TextId" / "OptionIds" / the keys the game's components name.
void collectKeys(const Value& v, std::set<std::string>& keys) {
    if (v.isObject()) {
        // A field counts only by its exact name and with a non-empty string, so a label without a
        // key adds nothing.
        for (const auto& [name, value] : v.asObject()) {
            if ((name == "TextId" || name == "showText" || name == "driveText" || name == "timeText" || name == "crashText" ||
                 name == "unaidedText") &&
                value.isString() && !value.asString().empty())
                keys.insert(value.asString());
            if (name == "OptionIds" && value.isArray())
                for (const Value& id : value.asArray())
                    if (id.isString() && !id.asString().empty()) keys.insert(id.asString());
            // Every member is walked, matched or not, because keys can sit at any depth. Strings
            // and numbers end the descent.
            collectKeys(value, keys);
        }
    } else if (v.isArray()) {
        for (const Value& item : v.asArray()) collectKeys(item, keys);
    }
}

TEST(ShippedTables, EveryKeyTheScenesNameIsInTheEnglishTable) {
    const LanguageTable english = shippedTable("en");
    std::set<std::string> keys;
    // Only files directly in the two folders are read, not those in subfolders.
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BAYLINE_ASSET_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            auto doc = parseJson(readFile(entry.path()));
            ASSERT_TRUE(doc) << entry.path();
            collectKeys(doc.value(), keys);
        }
    // If the data's field names changed, collectKeys would find nothing and the loop below would
    // pass without checking a key. This floor makes that fail.
    EXPECT_GT(keys.size(), 100u);
    for (const std::string& key : keys) EXPECT_TRUE(key == "ISOCode" || english.entries.count(key)) << key;
}

TEST(ShippedTables, TheLevelNamesAreTheLevelList) {
    const LanguageTable english = shippedTable("en");
    auto doc = parseJson(readFile(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / "carousel.json"));
    ASSERT_TRUE(doc);
    for (const Value& level : doc.value().find("levels")->asArray()) {
        // The list counts from 0 and the keys from 1, with two digits: index 0 gives
        // LEVEL_NAME_01, index 9 gives LEVEL_NAME_10.
        const int n = static_cast<int>(level.find("index")->asNumber()) + 1;
        char key[32];
        std::snprintf(key, sizeof key, "LEVEL_NAME_%02d", n);
        // at() throws for a missing key, which fails the test there instead of comparing with an
        // empty text.
        EXPECT_EQ(english.entries.at(key), level.find("name")->asString()) << key;
        std::snprintf(key, sizeof key, "LEVEL_DESC_%02d", n);
        EXPECT_EQ(english.entries.at(key), level.find("description")->asString()) << key;
    }
}

}  // namespace
}  // namespace bayline::i18n
