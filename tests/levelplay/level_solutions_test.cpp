// Every shipped level is solvable with a player's controls: the waypoint driver plays each
// level on the real game, headless, twice: at the keyboard and with the on-screen controls
// (the pedals, the Reverse button and the steering wheel, through pointer events). It drives
// the parking planner's path from the level's start, planned once per run (a towing level's
// plan couples the trailer first, then tows it).
// Both runs must park with no collision at all, and the run's recording must show that no
// key and no finger changed state within a quarter of a second of its last change.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/checkpoints.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/app/record_replay.hpp"
#include "platform/app/replay_file.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

constexpr int kFrameLimit = 60 * 120;   // two minutes of play at the fixed 1/60 s


int shippedLevelCount() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(n))) ++n;
    return n;
}

enum class Controls { Keyboard, OnScreen };

struct SolutionRun {
    DriveOutcome outcome = DriveOutcome::Driving;
    int frames = 0;
    int crashes = 0;
    int checkpointsLeft = 0;   // markers of the level's route not driven through
    bool trailerLeftBehind = false;   // a trailer level ended with its trailer uncoupled
    std::string note;
    std::string fastestChange;   // the quickest change of a control after its last one, if too quick
};

// The shortest time a key or a finger kept a state, from a recording, if below the rule.
std::string tooQuickChanges(const app::Recording& recording) {
    std::map<std::string, double> lastChange;
    double now = 0.0;
    std::string worst;
    double shortest = kMinHoldSeconds - 1e-3;
    auto changed = [&](const std::string& control) {
        if (auto it = lastChange.find(control); it != lastChange.end() && now - it->second < shortest) {
            shortest = now - it->second;
            worst = fmt::format("{} changed {:.3f} s after its last change, at {:.2f} s", control, shortest, now);
        }
        lastChange[control] = now;
    };
    for (const auto& entry : recording.entries) {
        if (const auto* frame = std::get_if<app::FrameEntry>(&entry)) now += frame->dt;
        const auto* input = std::get_if<app::InputEntry>(&entry);
        if (!input) continue;
        if (const auto* key = std::get_if<input::KeyEvent>(&input->event)) {
            const std::string event = input::formatInputEvent(input::KeyEvent{key->key, false});
            changed(event.substr(0, event.rfind(' ')));   // "key Up", whichever way it went
        } else if (const auto* pointer = std::get_if<input::PointerEvent>(&input->event)) {
            if (pointer->phase != input::PointerPhase::Move) changed(fmt::format("finger {}", pointer->pointerId));
        }
    }
    return worst;
}

SolutionRun playSolution(int levelIndex, Controls controls) {
    test::GameSession session;
    auto map = loadLevelMap(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelMapFileName(levelIndex));
    EXPECT_TRUE(map) << (map ? "" : map.error());
    if (!map) return {};
    const auto recordingFile = session.dataFolder() / "run.rec";
    app::Recorder recorder;
    EXPECT_TRUE(recorder.start(recordingFile, session.host(), std::nullopt));
    if (controls == Controls::OnScreen) {
        session.runtime().service<input::Input>()->setTouchScreen(true);
        session.act("set-pref int ControlType 0");   // the steering wheel, a new player's choice
    }
    session.act(fmt::format("set-pref int CurrentLevel {}", levelIndex));
    session.act("load 1");
    DriverSettings settings;
    settings.replan = true;
    WaypointDriver driver(session.runtime(),
                          legsOf(planLevel(*map, BAYLINE_ASSET_DIR), true),
                          settings);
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
    if (map->trailer) {
        const std::string trailer = fmt::format("Levels/Level_{:02}/Checkpoints/Trailer", levelIndex + 1);
        run.trailerLeftBehind = session.runtime().findPath(trailer) != nullptr;   // coupled, it is the car's child
    }
    run.crashes = driver.crashes();
    run.note = "planned route: " + driver.note();
    recorder.finish();
    auto recording = app::readRecording(recordingFile);
    EXPECT_TRUE(recording) << (recording ? "" : recording.error());
    if (recording) run.fastestChange = tooQuickChanges(recording.value());
    return run;
}

class LevelSolution : public ::testing::TestWithParam<std::tuple<int, Controls>> {};

TEST_P(LevelSolution, ParksWithoutACollisionWithHeldControls) {
    const auto [level, controls] = GetParam();
    const SolutionRun run = playSolution(level, controls);
    const std::string where = fmt::format("level {} with the {}", level + 1,
                                          controls == Controls::Keyboard ? "keyboard" : "on-screen controls");
    EXPECT_EQ(run.outcome, DriveOutcome::Parked)
        << where << ": " << outcomeName(run.outcome) << " after " << run.frames << " frames; " << run.note;
    EXPECT_EQ(run.crashes, 0) << where << ": collisions on the way";
    EXPECT_EQ(run.checkpointsLeft, 0) << where << ": the route was not driven to its end";
    EXPECT_FALSE(run.trailerLeftBehind) << where << ": parked without coupling the trailer";
    EXPECT_EQ(run.fastestChange, "") << where << ": faster than a person's fingers";
    RecordProperty("frames", run.frames);
    fmt::print("{}: {} after {} frames, {} collisions\n", where, outcomeName(run.outcome), run.frames, run.crashes);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSolution,
                         ::testing::Combine(::testing::Range(0, shippedLevelCount()),
                                            ::testing::Values(Controls::Keyboard, Controls::OnScreen)),
                         [](const auto& info) {
                             return fmt::format("Level{:02}{}", std::get<0>(info.param) + 1,
                                                std::get<1>(info.param) == Controls::Keyboard ? "Keyboard" : "OnScreen");
                         });

}  // namespace
}  // namespace bayline::levelplay
