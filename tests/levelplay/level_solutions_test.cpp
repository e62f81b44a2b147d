// Every shipped level is solvable: the waypoint driver plays each level's solution on the
// real game, headless, with the keyboard, and the car must park within the crash allowance.
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/checkpoints.hpp"
#include "levelplay/level_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

constexpr int kFrameLimit = 60 * 120;   // two minutes of play at the fixed 1/60 s

int shippedLevelCount() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(n))) ++n;
    return n;
}

struct SolutionRun {
    DriveOutcome outcome = DriveOutcome::Driving;
    int frames = 0;
    int crashes = 0;
    int checkpointsLeft = 0;   // markers of the level's route not driven through
    std::string note;
};

SolutionRun playSolution(int levelIndex) {
    test::GameSession session;
    auto map = loadLevelMap(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(levelIndex));
    EXPECT_TRUE(map) << (map ? "" : map.error());
    if (!map) return {};
    session.act(fmt::format("set-pref int CurrentLevel {}", levelIndex));
    session.act("load 1");
    WaypointDriver driver(session.runtime(), map->solution);
    SolutionRun run;
    for (; run.frames < kFrameLimit && driver.outcome() == DriveOutcome::Driving; ++run.frames) {
        driver.step();
        session.host().fixedFrame();
    }
    run.outcome = driver.outcome();
    const std::string route = fmt::format("Levels/Level_{:02}/Checkpoints", levelIndex + 1);
    if (GameObject* o = session.runtime().findPath(route)) {
        if (auto* manager = o->getComponent<CheckpointManager>())
            run.checkpointsLeft = static_cast<int>(manager->checkpoints.size()) - manager->currentCheckpoint;
    }
    run.crashes = driver.crashes();
    run.note = driver.note();
    return run;
}

class LevelSolution : public ::testing::TestWithParam<int> {};

TEST_P(LevelSolution, ParksWithinTheCrashAllowance) {
    const SolutionRun run = playSolution(GetParam());
    EXPECT_EQ(run.outcome, DriveOutcome::Parked)
        << "level index " << GetParam() << ": " << outcomeName(run.outcome) << " after " << run.frames << " frames, "
        << run.crashes << " crashes; " << run.note;
    EXPECT_EQ(run.checkpointsLeft, 0) << "level index " << GetParam() << ": the route was not driven to its end";
    RecordProperty("frames", run.frames);
    RecordProperty("crashes", run.crashes);
    fmt::print("level index {}: {} after {} frames, {} crashes\n", GetParam(), outcomeName(run.outcome), run.frames,
               run.crashes);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSolution, ::testing::Range(0, shippedLevelCount()),
                         [](const auto& info) { return fmt::format("Level{:02}", info.param + 1); });

}  // namespace
}  // namespace bayline::levelplay
