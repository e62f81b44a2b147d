// The text format of a language table, and the placeholders of composed labels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/language_table.hpp"

namespace bayline::i18n {
namespace {

using Entries = std::map<std::string, std::string>;

// Each case compares the whole map, so an entry too many fails as surely as a missing one. No case
// may report an error, which means that lines without "=" are skipped silently.
TEST(LanguageTable, ReadsTheLineFormat) {
    struct Case {
        const char* what;
        std::string text;
        Entries expected;
    };
    // The first "=" splits a line, and nothing is trimmed. A CR is dropped only directly before an
    // LF. The escape is found without regard to a backslash in front of it: in the text a\tb\\n
    // the last two characters become a line break, and the backslash before them stays.
    const std::vector<Case> cases = {
        {"a comment, an entry, a line break", "# a comment\nPLAY=Play now\nHELP=Line one\\nLine two\n",
         {{"PLAY", "Play now"}, {"HELP", "Line one\nLine two"}}},
        {"a comment that holds =", "#TITLE=x\nA=b", {{"A", "b"}}},
        {"lines without = and empty lines", "\n\nno equals here\n\nA=1\n", {{"A", "1"}}},
        {"= inside the text", "URL=a=b", {{"URL", "a=b"}}},
        {"spaces next to = are kept", "KEY = Text", {{"KEY ", " Text"}}},
        {"CR LF ends a line", "A=one\r\nB=two\r\n", {{"A", "one"}, {"B", "two"}}},
        {"a lone CR stays in the text", "A=one\rtwo\nB=x", {{"A", "one\rtwo"}, {"B", "x"}}},
        {"a CR before the end of the file stays", "A=one\r", {{"A", "one\r"}}},
        {"only backslash-n is an escape", "A=a\\tb\\\\n", {{"A", "a\\tb\\\n"}}},
        {"an empty key and an empty text", "=x\nB=", {{"", "x"}, {"B", ""}}},
        {"UTF-8 texts", "PLAY=खेलें\nGO=开始", {{"PLAY", "खेलें"}, {"GO", "开始"}}},
    };
    for (const Case& c : cases) {
        const LanguageTable table = parseLanguageTable(c.text);
        EXPECT_EQ(table.entries, c.expected) << c.what;
        EXPECT_FALSE(table.error) << c.what;
    }
}

TEST(LanguageTable, ARepeatedKeyStopsTheReadingAtThatLine) {
    const LanguageTable table = parseLanguageTable("A=1\nB=2\nA=3\nC=4\n");
    EXPECT_EQ(table.entries, (Entries{{"A", "1"}, {"B", "2"}}));
    ASSERT_TRUE(table.error);
    EXPECT_NE(table.error->find("line 3"), std::string::npos) << *table.error;
}

TEST(Placeholders, FillsEachOnceInOnePass) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Two values are passed, so only {0} and {1} are filled, in any order and as often as they
    // occur. {2} has no value and stays as it is, like braces without a number. The lone "{"
    // checks a pattern that ends inside a placeholder.
    const Case cases[] = {
        {"Parked at {0}", "Parked at 00 : 03 : 50"},
        {"{1} allowed, {0} used", "2 allowed, 00 : 03 : 50 used"},
        {"{0} / {0}", "00 : 03 : 50 / 00 : 03 : 50"},
        {"no placeholder", "no placeholder"},
        {"{2} stays, {x} and {} too", "{2} stays, {x} and {} too"},
        {"{", "{"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillPlaceholders(c.pattern, {"00 : 03 : 50", "2"}), c.expected) << c.pattern;
    // A value holding a placeholder is not filled again.
    EXPECT_EQ(fillPlaceholders("{0} and {1}", {"{1}", "x"}), "{1} and x");
}

}  // namespace
}  // namespace bayline::i18n
