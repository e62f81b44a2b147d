// A run played in the game's own window, at the pace the machine gives it, replays headless
// to the same end state bit for bit.
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game_process.hpp"
#include "support/temp_dir.hpp"

namespace bayline::test {
namespace {

TEST(WindowReplay, TheWindowedDemoReplaysHeadlessToItsEndState) {
    TempDir dir;
    const auto recording = dir.path() / "window.rec";
    const ProgramRun played = runBayline({"--demo", "--record", recording.string()});
    ASSERT_EQ(played.status, 0) << played.err;
    std::istringstream lines(readText(recording));
    std::set<std::string> deltas;
    std::string end;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("frame ")) deltas.insert(line);
        if (line.starts_with("end ")) end = line.substr(4);
    }
    EXPECT_GT(deltas.size(), 1u) << "the window's frames keep the time they took";
    // Whether the demo parks depends on the frame rate the machine gave it; the replay must
    // end where the window did either way.
    ASSERT_NE(end.find(R"("scene": {"name": "Level")"), std::string::npos) << end;

    const ProgramRun replayed = runBayline({"--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out.substr(0, replayed.out.find('\n')), end);
}

}  // namespace
}  // namespace bayline::test
