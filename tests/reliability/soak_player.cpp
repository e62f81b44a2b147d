/*
 * Plays the game unattended, one run per call: from the menu or an already loaded level, through
 * the level by random driving or along its solution, and out by a panel button. Random play goes
 * through the session's text commands and queries, while a solution run steps the host directly
 * with a waypoint driver. A run may end in the menu or in a level, and the next one starts from
 * either. The flags for the four arrow keys must match what the game has been told, so random play
 * presses them through hold alone.
 */
#include "soak_player.hpp"

#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/level_end.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::test {
namespace {

constexpr int kLevelCount = 50;
constexpr int kLoadFrames = 900;            // a scene load, the loading screen included
// 60 frames a second for 120 seconds, 7200 frames in all.
constexpr int kSolutionFrames = 60 * 120;   // two minutes of play

// Cards are numbered from 1 with two digits while level indices start at 0: index 0 is Card01 and
// index 9 is Card10.
std::string card(int index) { return fmt::format("Canvas/LevelSelection/Cards/Card{:02d}/Play", index + 1); }

}  // namespace

const char* runEndName(RunEnd end) {
    switch (end) {
        case RunEnd::Menu: return "menu";
        case RunEnd::Restart: return "restart";
        case RunEnd::NextLevel: return "next level";
    }
    return "?";
}

SoakPlayer::SoakPlayer(GameSession& game, std::uint32_t seed, SoakSettings settings)
    : game_(game), gen_(seed), settings_(settings) {}

void SoakPlayer::frames(int n) { game_.act(fmt::format("frames {}", n)); }
bool SoakPlayer::active(const std::string& path) { return game_.query("get " + path + " active").asBool(); }
std::string SoakPlayer::scene() {
    const Value s = game_.query("scene");
    const Value* name = s.find("name");
    return name ? name->asString() : "";
}

void SoakPlayer::hold(const std::string& key, bool down) {
    // Picks the flag that belongs to the key; a name other than Up, Down or Left lands on the
    // right one.
    bool& held = key == "Up" ? up_ : key == "Down" ? down_ : key == "Left" ? left_ : right_;
    // Sends only changes, so the random run can state its wishes each round without pressing a
    // held key again.
    if (held == down) return;
    held = down;
    game_.act(fmt::format("key {} {}", down ? "down" : "up", key));
}

void SoakPlayer::releaseAll() {
    for (const char* key : {"Up", "Down", "Left", "Right"}) hold(key, false);
}

RunSummary SoakPlayer::playOneRun() {
    RunSummary run;
    // With solutionEvery at 5, runs 5, 10, 15 and so on follow the solution. At zero or below the
    // first test stops the expression, so there are no solution runs and runs_ is not counted.
    run.solution = settings_.solutionEvery > 0 && ++runs_ % settings_.solutionEvery == 0;
    toLevel();
    // A failed ASSERT in toLevel returns from that method alone, so the scene is checked again
    // before anything is played.
    if (scene() != "Level") return run;
    run.level = static_cast<int>(game_.query("get-pref int CurrentLevel").asNumber());
    if (run.solution) solutionRun(run);
    else randomRun(run);
    leave(run);
    return run;
}

void SoakPlayer::toLevel() {
    if (scene() == "Level") return;   // a restart or the next level is already there
    for (int i = 0; i < 5 && !active("Canvas/LevelSelection"); ++i) {
        if (active("Canvas/MainPanel")) game_.act("click Canvas/MainPanel/Play");
        frames(2);
    }
    ASSERT_TRUE(active("Canvas/LevelSelection")) << "the carousel did not open";
    // Asks the menu anew at each call, because every Next or Prev click may move the carousel.
    auto shown = [&] { return static_cast<int>(game_.query("get MenuManager onLevelSelection.CurrentLevel").asNumber()); };
    // Browse a little, then back to the nearest unlocked level.
    for (int step = uniform(-2, 2); step != 0; step += step > 0 ? -1 : 1)
        game_.act(step > 0 ? "click Canvas/LevelSelection/Next" : "click Canvas/LevelSelection/Prev");
    // Steps back while the shown card cannot be pressed, with a bound of 50 clicks in case none
    // can.
    for (int i = 0; i < kLevelCount && !game_.query("get " + card(shown()) + " Button.interactable").asBool(); ++i)
        game_.act("click Canvas/LevelSelection/Prev");
    const int level = shown();
    ASSERT_GE(level, 0);
    ASSERT_LT(level, kLevelCount);
    game_.act("click " + card(level));
    for (int i = 0; i < kLoadFrames && scene() != "Level"; ++i) frames(1);
    ASSERT_EQ(scene(), "Level") << "level index " << level << " did not load";
    frames(2);
    game_.closeShownAd();   // the level choice asks for an ad, which outlives the load
}

void SoakPlayer::randomRun(RunSummary& run) {
    // A setting of 90 seconds gives 5400 frames. Reaching the limit sets neither passed nor
    // failed, and leave then has to find a way out.
    const int limit = static_cast<int>(settings_.runSeconds * 60.0f);
    while (run.frames < limit) {
        if (active("Canvas/LevelCompletePanel")) {
            run.passed = true;
            return;
        }
        if (active("Canvas/LevelFailPanel")) {
            run.failed = true;
            return;
        }
        if (active("Canvas/ParkBtn")) {
            releaseAll();
            game_.act("click Canvas/ParkBtn");
            continue;
        }
        // One draw decides between the pedals: 55 in 100 for Up, 20 for Down and 25 for neither.
        // Steering works the same way with 30 left, 30 right and 40 straight.
        const int throttle = uniform(0, 99);
        hold("Up", throttle < 55);
        hold("Down", throttle >= 55 && throttle < 75);
        const int steer = uniform(0, 99);
        hold("Left", steer < 30);
        hold("Right", steer >= 30 && steer < 60);
        if (chance(0.06)) game_.act("key tap R");   // into reverse or out of it
        if (chance(0.04)) game_.act("key tap H");
        if (chance(0.04)) {
            game_.act("key tap Escape");
            frames(uniform(1, 40));
            // Back to the level; or, now and then, away from it through the pause panel.
            if (active("Canvas/PausePanel")) {
                // Returns with the pause panel still open; leave sees it and presses no Escape.
                if (chance(0.2)) return;
                game_.closeShownAd();
                game_.act("click Canvas/PausePanel/Resume");
            }
        }
        // 0.2 to 1.5 seconds at 60 frames a second. As the limit is tested between stretches, a
        // run can pass it by up to 89 frames.
        const int n = uniform(12, 90);
        frames(n);
        run.frames += n;
    }
}

void SoakPlayer::solutionRun(RunSummary& run) {
    Runtime& runtime = game_.runtime();
    auto map = levelplay::loadLevelMap(runtime.assets().root() / "levels" / levelplay::levelMapFileName(run.level));
    ASSERT_TRUE(map) << map.error();
    levelplay::DriverSettings settings;
    // A map that brings no solution of its own has the driver replan.
    settings.replan = map->solution.empty();
    levelplay::WaypointDriver driver(runtime, levelplay::routeOf(*map, runtime.assets().root(), true), settings);
    while (run.frames < kSolutionFrames && driver.outcome() == levelplay::DriveOutcome::Driving) {
        // The driver sets its keys before the frame that is to read them.
        driver.step();
        game_.host().fixedFrame();
        ++run.frames;
    }
    driver.releaseKeys();
    game_.act("frames 1");
    // If time runs out while still driving, both stay false and leave gives the level up.
    run.passed = driver.outcome() == levelplay::DriveOutcome::Parked;
    run.failed = driver.outcome() == levelplay::DriveOutcome::Failed;
}

void SoakPlayer::leave(RunSummary& run) {
    releaseAll();
    // A level given up with the pause refused (the allowance used up) ends in a panel soon.
    for (int i = 0; i < 600 && !active("Canvas/PausePanel") && !active("Canvas/LevelCompletePanel") &&
                    !active("Canvas/LevelFailPanel");
         ++i) {
        // Escape goes out at passes 0, 60, 120 and so on, ten times at most, with single frames
        // between, so a refused pause is tried again.
        if (i % 60 == 0) game_.act("key tap Escape");
        else frames(1);
    }
    std::string button;
    const bool passed = active("Canvas/LevelCompletePanel");
    const bool failed = active("Canvas/LevelFailPanel");
    // A collision after the bay accepted the car can still fail the level (the bay and the
    // collision rule do not look at each other), and then both panels show. Without an
    // acceptance it is a fault.
    if (passed && failed) {
        const levelplay::LevelEnd* bay = levelplay::LevelEnd::instance.get();
        EXPECT_TRUE(bay && bay->applybrake) << "level index " << run.level
                                            << " shows its success and its failure panel, but the bay never accepted the car";
    }
    if (passed && !failed) {
        run.passed = true;
        const int pick = uniform(0, 99);
        // Draws below 60 take Next, 60 to 79 Restart and 80 to 99 Menu. Where Next is not active,
        // its share falls to Restart, which then has 80 in 100.
        button = pick < 60 && active("Canvas/LevelCompletePanel/Next") ? "Next" : pick < 80 ? "Restart" : "Menu";
        button = "Canvas/LevelCompletePanel/" + button;
    } else if (failed) {
        run.failed = true;
        button = chance(0.5) ? "Canvas/LevelFailPanel/Restart" : "Canvas/LevelFailPanel/Menu";
    } else {
        ASSERT_TRUE(active("Canvas/PausePanel")) << "no panel to leave the level by";
        button = chance(0.5) ? "Canvas/PausePanel/Restart" : "Canvas/PausePanel/Menu";
    }
    run.end = button.ends_with("Next") ? RunEnd::NextLevel : button.ends_with("Restart") ? RunEnd::Restart : RunEnd::Menu;
    game_.closeShownAd();
    // Counted before the click because a restart loads the Level scene again, and its name could
    // not show that anything had happened.
    const long loads = game_.runtime().sceneLoadCount();
    game_.act("click " + button);
    for (int i = 0; i < kLoadFrames && game_.runtime().sceneLoadCount() == loads; ++i) frames(1);
    ASSERT_NE(game_.runtime().sceneLoadCount(), loads) << button << " loaded no scene";
    frames(2);
}

}  // namespace bayline::test
