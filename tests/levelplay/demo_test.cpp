// `bayline --demo --level N`: the program plays the chosen level by itself and prints its
// outcome; a level it does not have is refused before anything runs.
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "support/command_output.hpp"
#include "support/temp_dir.hpp"

namespace bayline::levelplay {
namespace {

// The default leaves only standard output in the lines. Passing "2>&1" merges standard error in,
// for tests that read error messages.
test::CommandOutput runGame(const std::string& arguments, const char* redirect = "2>/dev/null") {
    return test::runCommand(fmt::format("{} {} {}", BAYLINE_EXE, arguments, redirect));
}

TEST(Demo, PlaysTheChosenLevelAndPrintsItsOutcome) {
    test::TempDir data;
    // Map files count from 0 and --level from 1, so 2 here and 3 below must name the same level.
    auto map = loadLevelMap(std::string(BAYLINE_ASSET_DIR) + "/levels/" + levelMapFileName(2));
    ASSERT_TRUE(map) << map.error();
    const auto run = runGame("--demo --headless --level 3 --data-dir " + data.path().string());
    EXPECT_EQ(run.status, 0);
    // Stops here on any other count, since both lines are read by index below.
    ASSERT_EQ(run.lines.size(), 2u);
    // The leg count is worked out from the same map, so a changed layout does not need a new
    // number here.
    EXPECT_EQ(run.lines[0], fmt::format("demo: level 3 \"{}\", {} legs", map->name, routeOf(*map, BAYLINE_ASSET_DIR, true).size()));
    EXPECT_TRUE(run.lines[1].starts_with(fmt::format("demo: level 3 \"{}\": parked after ", map->name))) << run.lines[1];

    // The third level's layout was the one played: parking it opened the fourth, and only it.
    const auto script = data.path() / "unlocked.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the next run reads it.
    std::ofstream(script) << "get-pref int Level3\nget-pref int Level1\n";
    // A second process on the same data folder, so the answers show what the demo stored on disk.
    // Stored names count from 0 as well: Level3 is the fourth level, and Level1 must still be 0.
    const auto store = runGame(fmt::format("--headless --data-dir {} --script {}", data.path().string(), script.string()));
    EXPECT_EQ(store.lines, (std::vector<std::string>{R"({"line": 1, "cmd": "get-pref", "value": 1})",
                                                     R"({"line": 2, "cmd": "get-pref", "value": 0})"}));
}

struct BadLevel {
    const char* name;
    const char* arguments;
    const char* message;
};

class DemoRefuses : public ::testing::TestWithParam<BadLevel> {};

TEST_P(DemoRefuses, ALevelItDoesNotHaveWithStatusOne) {
    test::TempDir data;
    // The case's arguments come last so that "--demo --level" really ends without a value. Placed
    // earlier, --level would be followed by another option.
    const auto run = runGame(fmt::format("--headless --data-dir {} {}", data.path().string(), GetParam().arguments), "2>&1");
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.lines.empty());
    // The message must be the very first line of the merged output, so nothing may be logged ahead
    // of it.
    EXPECT_EQ(run.lines[0], GetParam().message);
    for (const auto& line : run.lines) EXPECT_FALSE(line.starts_with("demo:")) << "nothing was played: " << line;
}

// 51 is a valid number just past the last level and gets the range message, while 0 and "two" are
// refused as level numbers. The names become part of the test names, so they must be unique and
// hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, DemoRefuses, ::testing::Values(
    BadLevel{"Zero", "--demo --level 0", R"(bayline: --level needs a level number, 1 for the first (not "0"))"},
    BadLevel{"PastTheLast", "--demo --level 51", "bayline: --level 51: there is no such level (the game has levels 1 to 50)"},
    BadLevel{"NotANumber", "--demo --level two", R"(bayline: --level needs a level number, 1 for the first (not "two"))"},
    BadLevel{"Missing", "--demo --level", "bayline: --level needs a value"},
    BadLevel{"WithoutTheDemo", "--level 3", "bayline: --level goes with --demo"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bayline::levelplay
