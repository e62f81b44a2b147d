// The coverage tool on fixture tables: each character no font draws is listed once, with
// its table, line and key; comments and keys are not drawn, so they are not checked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_output.hpp"

namespace {

TEST(FontCoverage, ListsEachCharacterNoFontDrawsOnceAndFails) {
    const std::string fixture = std::string(BAYLINE_TEST_FIXTURES) + "/font_coverage";
    const auto out = bayline::test::runCommand(std::string(BAYLINE_FONT_COVERAGE) + " " + fixture + " --fonts " +
                                               BAYLINE_ASSET_DIR + "/fonts");
    EXPECT_EQ(out.status, 1);
    const std::vector<std::string> expected = {
        "I18n/jp.txt:3 KOREAN: U+D55C 한",
        "I18n/jp.txt:3 KOREAN: U+AD6D 국",
        "I18n/jp.txt:5 OLD: U+10348 \xf0\x90\x8d\x88",
    };
    EXPECT_EQ(out.lines, expected);

    const auto usage = bayline::test::runCommand(std::string(BAYLINE_FONT_COVERAGE) + " " + fixture + "/none 2>&1");
    EXPECT_EQ(usage.status, 2);
}

}  // namespace
