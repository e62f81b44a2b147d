#pragma once
// A restless player for the soak test: drives the whole game headless through the console
// with random but bounded input (throttle, brake, steer, reverse, horn, pause; restart,
// next level and back to the menu from the panels), and now and then plays a level's
// solution so levels also get passed and unlocked.
#include <cstdint>
#include <random>
#include <string>

#include "support/game_session.hpp"

namespace bayline::test {

struct SoakSettings {
    float runSeconds = 30.0f;     // game time after which a level run is given up
    int solutionEvery = 3;        // every n-th run plays the level's solution
};

enum class RunEnd { Menu, Restart, NextLevel };

struct RunSummary {
    int level = 0;                // level index played
    bool solution = false;        // driven by the level's solution
    bool passed = false;          // the success panel showed
    bool failed = false;          // the failure panel showed
    RunEnd end = RunEnd::Menu;
    int frames = 0;
};

class SoakPlayer {
public:
    SoakPlayer(GameSession& game, std::uint32_t seed, SoakSettings settings = {});

    // From wherever the game is: into a level (through the carousel from the menu), one
    // run of it, and out again by a panel button.
    RunSummary playOneRun();

private:
    void toLevel();
    void randomRun(RunSummary& run);
    void solutionRun(RunSummary& run);
    void leave(RunSummary& run);
    void hold(const std::string& key, bool down);
    void releaseAll();
    void frames(int n);
    [[nodiscard]] bool active(const std::string& path);
    [[nodiscard]] std::string scene();
    [[nodiscard]] bool chance(double p) { return std::bernoulli_distribution(p)(gen_); }
    [[nodiscard]] int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

    GameSession& game_;
    std::mt19937 gen_;
    SoakSettings settings_;
    int runs_ = 0;
    bool up_ = false, down_ = false, left_ = false, right_ = false;
};

[[nodiscard]] const char* runEndName(RunEnd end);

}  // namespace bayline::test
