// The game program itself, driven through a pipe by a console script, as outside tools do.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_output.hpp"
#include "support/temp_dir.hpp"

namespace {

// The program's answers on standard output (the log goes to standard error), and its status.
bayline::test::CommandOutput runGame(const std::string& arguments) {
    // Log lines mixed into the answers would break the exact comparisons below, so standard error
    // is dropped here. A test using this helper can judge a start error only by its status.
    return bayline::test::runCommand(std::string(BAYLINE_EXE) + " " + arguments + " 2>/dev/null");
}

// The new data folder keeps stored preferences from other runs out of this one, so the values read
// back come from this script alone.
TEST(ConsoleScriptTest, LevelFlowFromTheStore) {
    bayline::test::TempDir data;
    const bayline::test::CommandOutput run = runGame("--headless --data-dir " + data.path().string() + " --script " +
                            BAYLINE_TEST_FIXTURES + "/scripts/level_flow.txt");
    const std::vector<std::string> expected = {
        R"({"line": 2, "cmd": "set-pref", "ok": true})",
        R"({"line": 3, "cmd": "load", "ok": true})",
        R"({"line": 4, "cmd": "get", "value": "Level 03"})",
        R"({"line": 5, "cmd": "key", "ok": true})",
        R"({"line": 6, "cmd": "time-scale", "value": 0})",
        R"({"line": 7, "cmd": "click", "ok": true})",
        R"({"line": 8, "cmd": "time-scale", "value": 1})",
        R"({"line": 9, "cmd": "call", "ok": true})",
        R"({"line": 10, "cmd": "frames", "ok": true})",
        R"({"line": 11, "cmd": "get", "value": "Level 03"})",
        R"({"line": 12, "cmd": "call", "ok": true})",
        R"({"line": 13, "cmd": "frames", "ok": true})",
        R"({"line": 14, "cmd": "get", "value": "Level 04"})",
        R"({"line": 15, "cmd": "get-pref", "value": 3})",
        R"({"line": 16, "cmd": "get", "error": "no object \"Canvas/NoSuchLabel\""})",
        R"({"line": 17, "cmd": "scene", "value": {"name": "Level", "index": 1}})",
    };
    // Comparing whole lists catches a missing, extra or reordered answer as well as a wrong value.
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.status, 2) << "a failed command makes the run exit with status 2";
}

TEST(ConsoleScriptTest, KeyboardDriveIntoTheBayParksAndUnlocksTheNextLevel) {
    bayline::test::TempDir data;
    const bayline::test::CommandOutput run = runGame("--headless --data-dir " + data.path().string() + " --script " +
                                BAYLINE_TEST_FIXTURES + "/scripts/park_first_level.txt");
    const std::vector<std::string> expected = {
        R"({"line": 2, "cmd": "set-pref", "ok": true})",
        R"({"line": 3, "cmd": "load", "ok": true})",
        R"({"line": 4, "cmd": "key", "ok": true})",
        R"({"line": 5, "cmd": "frames", "ok": true})",
        R"({"line": 6, "cmd": "key", "ok": true})",
        R"({"line": 7, "cmd": "seconds", "ok": true})",
        R"({"line": 8, "cmd": "get", "value": true})",
        R"({"line": 9, "cmd": "get", "value": true})",
        R"({"line": 10, "cmd": "click", "ok": true})",
        R"({"line": 11, "cmd": "get", "value": true})",
        R"({"line": 12, "cmd": "seconds", "ok": true})",
        R"({"line": 13, "cmd": "get", "value": true})",
        R"({"line": 14, "cmd": "get-pref", "value": 1})",
        R"({"line": 15, "cmd": "get-pref", "value": 0})",
    };
    EXPECT_EQ(run.lines, expected);
    // Status 0 needs every command to succeed, unlike the script above with its one deliberate
    // error.
    EXPECT_EQ(run.status, 0);
}

// Status 1 means the run could not start, which callers can tell from status 2 for a command that
// failed in a script.
TEST(ConsoleScriptTest, StartErrorsExitWithStatusOne) {
    bayline::test::TempDir data;
    const bayline::test::CommandOutput run = runGame("--headless --data-dir " + data.path().string() + " --scene NoSuchScene --script -");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
