// `bayline --demo --challenge --level N`: the program plays challenge level N by itself and
// prints its result; a level it does not have is refused before anything runs.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge/challenge_maps.hpp"
#include "support/command_output.hpp"
#include "support/temp_dir.hpp"

namespace bayline::challenge {
namespace {

TEST(ChallengeDemo, PlaysTheLevelAndPrintsTheResult) {
    test::TempDir data;
    // Only standard output is captured here, so log lines on the error stream cannot upset the
    // exact line count below.
    const auto run = test::runCommand(
        fmt::format("{} --demo --challenge --headless --level 3 --data-dir {} 2>/dev/null", BAYLINE_EXE, data.path().string()));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0], "demo: challenge 3 \"Beat the Clock\", 1 legs");
    EXPECT_TRUE(run.lines[1].starts_with("demo: challenge 3 \"Beat the Clock\": passed after ")) << run.lines[1];
    // The time left starts with "00:" because this level's clock begins at 59 seconds; the exact
    // seconds are left open, as they depend on the drive.
    EXPECT_NE(run.lines[1].find(", 3 stars, 0 hits, 140 coins awarded, 00:"), std::string::npos) << run.lines[1];
    EXPECT_TRUE(run.lines[1].ends_with(" left")) << run.lines[1];
}

TEST(ChallengeDemo, RefusesALevelItDoesNotHave) {
    test::TempDir data;
    const int count = challengeLevelCount(BAYLINE_ASSET_DIR);
    // Levels count from 1, so count + 1 is the first number past the end. The error stream is
    // merged in because the refusal is read from the captured lines.
    const auto run = test::runCommand(fmt::format("{} --demo --challenge --headless --level {} --data-dir {} 2>&1",
                                                           BAYLINE_EXE, count + 1, data.path().string()));
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.lines.empty());
    // Being the very first line, the refusal also shows that nothing was printed before it.
    EXPECT_EQ(run.lines[0], fmt::format("bayline: --challenge --level {}: there is no such challenge level (the game has levels 1 "
                                        "to {})", count + 1, count));
    // Without --demo, --challenge is refused too, with the same status.
    const auto alone = test::runCommand(fmt::format("{} --challenge --headless 2>&1", BAYLINE_EXE));
    EXPECT_EQ(alone.status, 1);
}

}  // namespace
}  // namespace bayline::challenge
