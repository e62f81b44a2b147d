/*
 * Lets the program play one challenge by itself and print how it went. prepareChallengeDemo()
 * checks the level, sets the options and queues a module that writes the level into the
 * preferences and adds the pilot service. When the challenge scene becomes active the pilot reads
 * the map and builds a driver, which it steps after each update until the drive ends or time runs
 * out. It then reports once and asks the runtime to quit.
 */
#include "challenge/challenge_demo.hpp"

#include <cmath>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <unistd.h>

#include "challenge/challenge_maps.hpp"
#include "challenge/challenge_outcome.hpp"
#include "challenge/clock_text.hpp"
#include "challenge/parking_manager.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/service.hpp"
#include "state/keys.hpp"

namespace bayline::challenge {
namespace {

constexpr float kPlayLimit = 240.0f;   // seconds of play before the demo gives up
constexpr float kShowResult = 2.5f;    // seconds the result stays on screen in the window

// Why a hold never ended in a pass: the car's pose and which of the bay's flags it raised.
std::string whereTheCarStands(const Runtime& runtime) {
    const GameObject* car = runtime.findWithTag("Player");
    if (!car) return "no car";
    // The tag may sit on a part of the car, so the pose is read from the root of its tree.
    car = const_cast<GameObject*>(car)->root();
    const glm::vec3 p = car->transform().position();
    const glm::vec3 f = car->transform().forward();
    // Heading 0 faces along +z and 90 along +x; the factor turns radians into degrees.
    std::string text = fmt::format("the car stands at [{:.2f}, {:.2f}] heading {:.1f}", p.x, p.z,
                                   std::atan2(f.x, f.z) * 57.29578f);
    for (const auto* m : runtime.findObjectsOfType<ParkingManager>(true))
        if (m->gameObject().activeInHierarchy())
            text += fmt::format(", bay quarters {}{}{}{}, front {}, back {}", m->t0, m->t1, m->t2, m->t3, m->tFront, m->tBack);
    return text;
}

class ChallengePilot final : public Service {
public:
    ChallengePilot(std::ostream& out, int levelIndex) : out_(out), level_(levelIndex) {}

    void sceneActivated(Runtime& runtime, Scene& scene) override {
        // Dropped on any scene change, so afterUpdate() has nothing to step unless the challenge
        // scene sets up a new driver below.
        driver_.reset();
        // Once a result is out, loading the challenge scene again starts no second drive.
        if (reported_ || scene.name() != kChallengeScene) return;
        auto map = levelplay::loadLevelMap(challengeMapFolder(runtime.assets().root()) / challengeMapFileName(level_));
        if (!map) {
            report(runtime, fmt::format("demo: cannot read the challenge map: {}", map.error()));
            return;
        }
        name_ = map->name;
        started_ = runtime.time().time;
        // Remembered before the drive, so the result line can give the coins gained and not the
        // total held.
        coinsBefore_ = runtime.prefs().getInt(state::keys::Coins);
        const std::vector<levelplay::SolutionLeg> route = levelplay::routeOf(*map, runtime.assets().root(), false);
        levelplay::DriverSettings settings;
        settings.holdAtEnd = true;
        settings.replan = map->solution.empty();   // a planned path is planned again where the car strays
        driver_ = std::make_unique<levelplay::WaypointDriver>(runtime, route, settings,
                                                              [](Runtime& rt) -> std::optional<levelplay::LevelSignals> {
                                                                  // No attempt to read gives the driver no signals,
                                                                  // which differs from an attempt that has neither
                                                                  // passed nor failed.
                                                                  const auto a = readAttempt(rt);
                                                                  if (!a) return std::nullopt;
                                                                  return levelplay::LevelSignals{a->passed, a->failed, a->hits};
                                                              });
        out_ << fmt::format("demo: challenge {} \"{}\", {} legs\n", level_ + 1, name_, route.size()) << std::flush;
    }

    void afterUpdate(Runtime& runtime) override {
        if (reported_) {
            // The wait uses unscaled time, so a paused or slowed game clock cannot hold up the
            // exit. A headless run has no one to show the result to and quits on the next update.
            if (runtime.headless() || runtime.time().unscaledTime - reportedAt_ >= kShowResult) runtime.requestQuit();
            return;
        }
        if (!driver_) return;
        driver_->step();
        const double played = runtime.time().time - started_;
        if (driver_->outcome() == levelplay::DriveOutcome::Driving && played < kPlayLimit) return;
        // Has to happen here: after the report the driver is not stepped again, so keys still held
        // would stay down.
        driver_->releaseKeys();
        report(runtime, resultLine(runtime, played));
    }

private:
    std::string resultLine(Runtime& runtime, double played) const {
        const auto attempt = readAttempt(runtime);
        const char* result = attempt && attempt->passed ? "passed" : attempt && attempt->failed ? "failed" : "not finished";
        // The driver's own crash count stands in when no attempt can be read.
        const int hits = attempt ? attempt->hits : driver_->crashes();
        // A pass without hits earns 3 stars and one with 2 hits earns 1; from 3 hits on a pass
        // earns none.
        const int stars = attempt && attempt->passed && hits < 3 ? 3 - hits : 0;
        const int coins = runtime.prefs().getInt(state::keys::Coins) - coinsBefore_;
        std::string timeLeft = "no clock";
        // Stays "no clock" unless an active manager has a time limit.
        for (const auto* manager : runtime.findObjectsOfType<ParkingManager>(true))
            if (manager->gameObject().activeInHierarchy() && manager->timeLimit)
                timeLeft = paddedTime(manager->minutes, manager->seconds) + " left";
        std::string line = fmt::format("demo: challenge {} \"{}\": {} after {:.1f} s, {} star{}, {} hit{}, {} coin{} awarded, {}",
                                       level_ + 1, name_, result, played, stars, stars == 1 ? "" : "s", hits,
                                       hits == 1 ? "" : "s", coins, coins == 1 ? "" : "s", timeLeft);
        if (!driver_->note().empty()) line += "; " + driver_->note();
        if (!(attempt && attempt->passed)) line += "; " + whereTheCarStands(runtime);
        return line;
    }

    void report(Runtime& runtime, const std::string& line) {
        out_ << line << "\n" << std::flush;
        // Cuts the leading "demo: ", since the log is given that word as its own argument. A line
        // passed in must therefore contain a colon and a space.
        log::info("demo", "{}", line.substr(line.find(": ") + 2));
        reported_ = true;
        reportedAt_ = runtime.time().unscaledTime;
    }

    std::ostream& out_;
    const int level_;
    std::unique_ptr<levelplay::WaypointDriver> driver_;
    std::string name_;
    double started_ = 0.0;
    int coinsBefore_ = 0;
    bool reported_ = false;
    double reportedAt_ = 0.0;
};

}  // namespace

Result<void> prepareChallengeDemo(app::Options& options, std::vector<std::function<void(Runtime&)>>& modules,
                                  std::ostream& out) {
    // Counted from 0 here but from 1 on the command line: --level 3 becomes 2. Without the option
    // the first challenge is played.
    int level = 0;
    const int count = challengeLevelCount(app::assetFolder(options));
    if (options.level) {
        // Checked before the options are changed, so a refused level leaves them as they were.
        if (*options.level < 1 || *options.level > count)
            return Error{fmt::format("--challenge --level {}: there is no such challenge level (the game has levels 1 to {})",
                                     *options.level, count)};
        level = *options.level - 1;
    }
    options.scene = kChallengeScene;
    options.touch = false;   // the driver uses the keyboard input kind
    // A data folder the caller chose is kept with its contents. Otherwise the process id gives
    // each running demo its own folder, and leftovers under the same name are removed so that old
    // progress does not carry over. The error code keeps a failed removal from throwing.
    if (!options.dataDir) {
        auto folder = std::filesystem::temp_directory_path() / fmt::format("bayline-demo-{}", ::getpid());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        options.dataDir = folder;
    }
    // The module outlives this call, so level is copied into it; out is held by reference and must
    // last as long as the pilot.
    modules.push_back([&out, level](Runtime& runtime) {
        PrefStore& prefs = runtime.prefs();
        // For --level 3 this stores LevelId 2 and raises LevelNum to at least 3. A higher LevelNum
        // is left alone, so progress in a chosen data folder is not lowered.
        prefs.setInt(state::keys::LevelId, level);
        // The garage's first run opens the first level; the demo opens the one it plays.
        if (prefs.getInt(state::keys::LevelNum) < level + 1) prefs.setInt(state::keys::LevelNum, level + 1);
        runtime.addService(std::make_unique<ChallengePilot>(out, level));
    });
    return {};
}

}  // namespace bayline::challenge
