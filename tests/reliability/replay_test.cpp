// Recording a run and playing it back, through the real program: a replay ends exactly
// where the recorded run did, starts from the saved state that run found, never touches
// the player's own folder, and refuses a recording it could not follow.
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_process.hpp"
#include "support/temp_dir.hpp"

namespace bayline::test {
namespace {

namespace fs = std::filesystem;

// The JSON after "end " in a recording.
std::string recordedEndState(const fs::path& recording) {
    const std::string text = readText(recording);
    // The search begins with the newline so that only a line starting with "end " matches. A
    // recording without one gives an empty string.
    const auto at = text.rfind("\nend ");
    if (at == std::string::npos) return {};
    // Five characters are skipped: the newline and "end ". If no newline follows the JSON, substr
    // stops at the end of the text.
    const auto start = at + 5;
    return text.substr(start, text.find('\n', start) - start);
}

// A replay prints its end state as the first line of standard output. Text without a newline comes
// back whole.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Swaps the first line that starts with the given words and leaves later ones alone. The match
// needs a newline before the line, so the file's very first line is out of reach, and one after
// it, where the rest of the text is picked up. With no match the text comes back unchanged.
std::string replaceLine(const std::string& text, const std::string& startingWith, const std::string& by) {
    const auto at = text.find("\n" + startingWith);
    if (at == std::string::npos) return text;
    const auto end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + by + text.substr(end);
}

// Removes each line that equals the given one in full, except on the first line of the text, which
// has no newline before it.
std::string withoutLines(std::string text, const std::string& line) {
    // The erase takes the newline before the line and leaves the one after it, so a repeated line
    // right below still matches. Removing b from a, b, b, c first gives a, b, c and then a, c.
    for (auto at = text.find("\n" + line + "\n"); at != std::string::npos; at = text.find("\n" + line + "\n"))
        text.erase(at, line.size() + 1);
    return text;
}

// Compares the two runs by their end state as text, so a car position that differs in its last
// printed digit fails the test.
TEST(RecordReplay, TheDemoReplaysToItsEndStateBitForBit) {
    TempDir dir;
    const fs::path recording = dir.path() / "demo.rec";
    const ProgramRun recorded = runBayline({"--demo", "--headless", "--record", recording.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string end = recordedEndState(recording);
    // Recordings compare end states as text, so the game's fields keep their places.
    EXPECT_TRUE(std::regex_match(end, std::regex(R"(\{"scene": \{"name": "Level", "index": 1\}, )"
                                                 R"("car": \{"position": \[[^\]]+\], "rotation": \[[^\]]+\]\}, )"
                                                 R"("level": "passed", "challenge": "none", "changed": \[.*\]\})")))
        << end;
    EXPECT_NE(end.find(R"(["Level1", "int", 1])"), std::string::npos) << "the next level unlocked: " << end;

    // The replay gets the recording and nothing else: neither --demo nor --headless is repeated.
    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(firstLine(replayed.out), end);
    // The verdict goes to standard error, which leaves the first line of standard output to the
    // end state.
    EXPECT_NE(replayed.err.find("replayed to the recorded end state"), std::string::npos) << replayed.err;
}

// The towing levels: coupling, the joint and the trailer's wheels replay exactly too.
class TowingDemo : public ::testing::TestWithParam<std::vector<std::string>> {};

// Records a demo of the parameter's level or challenge and replays it from the file alone.
TEST_P(TowingDemo, ReplaysToItsEndState) {
    TempDir dir;
    const fs::path recording = dir.path() / "towing.rec";
    std::vector<std::string> args{"--demo", "--headless"};
    for (const auto& a : GetParam()) args.push_back(a);
    args.insert(args.end(), {"--record", recording.string()});
    const ProgramRun recorded = runBayline(args);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(firstLine(replayed.out), recordedEndState(recording));
    // Without an end line in the recording and with no output from the replay, the comparison
    // above would hold between two empty strings; this message rules that out.
    EXPECT_NE(replayed.err.find("replayed to the recorded end state"), std::string::npos) << replayed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TowingDemo,
    ::testing::Values(std::vector<std::string>{"--level", "46"}, std::vector<std::string>{"--level", "47"},
                      std::vector<std::string>{"--level", "48"}, std::vector<std::string>{"--level", "49"},
                      std::vector<std::string>{"--level", "50"},
                      std::vector<std::string>{"--challenge", "--level", "26"},
                      std::vector<std::string>{"--challenge", "--level", "27"},
                      std::vector<std::string>{"--challenge", "--level", "28"},
                      std::vector<std::string>{"--challenge", "--level", "29"},
                      std::vector<std::string>{"--challenge", "--level", "30"}),
    [](const auto& info) {
        // A challenge has three arguments and a level two, so the names come out as Challenge26 or
        // Level46. The number must stay last in the list, and the names must be unique and free of
        // dashes for gtest to accept them.
        const auto& a = info.param;
        return (a.size() == 3 ? "Challenge" : "Level") + a.back();
    });

// Driving, reversing, a pause, a restart and console commands that change the game, on a
// save that starts the fifth level.
TEST(RecordReplay, AScriptedRunReplaysFromTheSavedStateItFound) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path recording = dir.path() / "level.rec";
    writeText(dir.path() / "save.txt", "set-pref int CurrentLevel 4\nset-pref float Volume 0.25\n");
    // A run of its own writes the save and exits, so the recorded run finds it on disk as a
    // returning player would.
    ASSERT_EQ(runBayline({"--headless", "--data-dir", data.string(), "--script", (dir.path() / "save.txt").string()}).status, 0);
    // The script ends with Up and Right still down, so the end state is taken without first
    // bringing the car to rest.
    writeText(dir.path() / "play.txt",
              "key down Up\nseconds 1.5\nkey down Left\nseconds 0.8\nkey up Left\nkey up Up\nkey tap R\n"
              "key down Up\nseconds 1\nkey up Up\nkey tap Escape\nclick Canvas/PausePanel/Resume\n"
              "set-pref int Coins 55\ncall LevelManager LevelManager.Restart\nframes 2\n"
              "key down Up\nkey down Right\nseconds 1.2\n");
    const ProgramRun recorded = runBayline({"--headless", "--data-dir", data.string(), "--scene", "Level", "--script",
                                            (dir.path() / "play.txt").string(), "--record", recording.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
    const std::string text = readText(recording);
    // The stored line gives the key, then its int, float and text: 4, 0 and empty. The replay
    // starts from these values and not from the folder.
    EXPECT_NE(text.find("\nstored \"CurrentLevel\" 4 0 \"\"\n"), std::string::npos) << "the save the run found";
    EXPECT_NE(text.find("\ncommand set-pref int Coins 55\n"), std::string::npos);
    // A key pressed by a script is recorded as the player's own, without the self-drive mark that
    // the demo's keys carry.
    EXPECT_NE(text.find("\ninput key R down\n"), std::string::npos);
    const std::string end = recordedEndState(recording);
    // An entry under "changed" holds the key, its type and the value at the end of the run.
    EXPECT_NE(end.find(R"(["Coins", "int", 55])"), std::string::npos) << end;

    // Read after the recorded run has ended, so that any later difference comes from the replay.
    const std::string saveBefore = readText(data / "state.db");
    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(firstLine(replayed.out), end);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the binary database on failure.
    EXPECT_TRUE(readText(data / "state.db") == saveBefore) << "the replay wrote into the player's folder";
}

// The replay is started without --developer, so it has to learn from the recording's header that
// the shortcuts are on; otherwise the E key would not lead to the same coins.
TEST(RecordReplay, ADeveloperRunReplaysWithItsShortcutsOn) {
    TempDir dir;
    const fs::path recording = dir.path() / "developer.rec";
    writeText(dir.path() / "coins.txt", "key tap E\nframes 2\n");
    // The data folder does not exist beforehand, so the run starts without a save, and the 15400
    // coins expected below count from there.
    const ProgramRun recorded = runBayline({"--headless", "--developer", "--data-dir", (dir.path() / "data").string(),
                                            "--script", (dir.path() / "coins.txt").string(), "--record", recording.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_NE(readText(recording).find("\ndeveloper 1\n"), std::string::npos);
    const std::string end = recordedEndState(recording);
    EXPECT_NE(end.find(R"(["Coins", "int", 15400])"), std::string::npos) << end;
    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(firstLine(replayed.out), end);
}

// Takes the self-drive's presses of Up out of a sound recording. Every remaining line still
// parses, so the replay runs to its end and differs only there.
TEST(RecordReplay, ReportsAReplayThatEndsElsewhere) {
    TempDir dir;
    const fs::path recording = dir.path() / "demo.rec";
    ASSERT_EQ(runBayline({"--demo", "--headless", "--record", recording.string()}).status, 0);
    writeText(recording, withoutLines(readText(recording), "input self-drive key Up down"));
    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    // Status 3 means the replay ran and ended elsewhere; a recording refused before it starts
    // gives 1, as the refusal test expects.
    EXPECT_EQ(replayed.status, 3) << replayed.err;
    EXPECT_NE(replayed.err.find("another end state than recorded"), std::string::npos) << replayed.err;
}

// One way to spoil a replay: `change` edits the recording or the copied assets in place, and
// `message` is the part of standard error that must name the reason.
struct RefusalCase {
    const char* name;
    std::function<void(const fs::path& recording, const fs::path& assets)> change;
    const char* message;
};

// Makes one good recording, then spoils a fresh copy of it or of its assets for each case. The
// replay must stop before it plays anything.
TEST(RecordReplay, RefusesARecordingItCannotFollow) {
    TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // The recording is made against a copy of the shipped assets, so the cases can alter, add and
    // remove files without touching the source folder.
    fs::copy(BAYLINE_ASSET_DIR, assets, fs::copy_options::recursive);
    const fs::path original = dir.path() / "original.rec";
    ASSERT_EQ(runBayline({"--demo", "--headless", "--assets", assets.string(), "--record", original.string()}).status, 0);
    const std::string recorded = readText(original);

    // The changed layout gains just a space at its end, which means the same as JSON: the check
    // goes by the file's content as bytes. The two short recordings differ in how far they get,
    // since the first has no valid opening line and the second has one but nothing after it.
    const RefusalCase cases[] = {
        {"another build",
         [](const fs::path& r, const fs::path&) { writeText(r, replaceLine(readText(r), "build ", "build 0.1.0 0000beef")); },
         "was recorded by another build of the game"},
        {"a changed level layout",
         [](const fs::path&, const fs::path& a) { writeText(a / "templates/Level_01.json", readText(a / "templates/Level_01.json") + " "); },
         "templates/Level_01.json changed"},
        {"a new level map", [](const fs::path&, const fs::path& a) { writeText(a / "levels/level_99.json", "{}"); },
         "levels/level_99.json is new"},
        {"a material gone", [](const fs::path&, const fs::path& a) { fs::remove(a / "materials/BayGreen.json"); },
         "materials/BayGreen.json is gone"},
        {"not a recording", [](const fs::path& r, const fs::path&) { writeText(r, "level 1\n"); }, "not a bayline recording"},
        {"no header", [](const fs::path& r, const fs::path&) { writeText(r, "bayline recording 1\n"); },
         "lacks its build or start line"},
        {"a frame that does not read",
         [](const fs::path& r, const fs::path&) { writeText(r, replaceLine(readText(r), "frame ", "frame soon")); },
         "expected frame SECONDS"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const fs::path changedAssets = scratch.path() / "assets";
        // Every case starts from its own copy, so a file removed or added by one cannot cause the
        // refusal in another.
        fs::copy(assets, changedAssets, fs::copy_options::recursive);
        const fs::path recording = scratch.path() / "run.rec";
        writeText(recording, recorded);
        c.change(recording, changedAssets);
        const ProgramRun replayed = runBayline({"--replay", recording.string(), "--assets", changedAssets.string()});
        EXPECT_EQ(replayed.status, 1);
        // Any output here would mean that the replay had begun before the mismatch was noticed.
        EXPECT_TRUE(replayed.out.empty()) << "nothing was replayed: " << replayed.out;
        EXPECT_NE(replayed.err.find(c.message), std::string::npos) << replayed.err;
    }
}

}  // namespace
}  // namespace bayline::test
