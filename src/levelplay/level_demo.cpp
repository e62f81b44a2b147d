/*
 * Turns the program options into a self-playing run: the chosen level goes into the preferences,
 * and a service builds a driver when the level scene becomes active. The service steps that driver
 * after each frame's update until it reaches an outcome or the time limit, prints one result line
 * and then asks the runtime to quit. Once a line is reported, later scene activations build no
 * driver.
 */
#include "levelplay/level_demo.hpp"

#include <filesystem>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <unistd.h>

#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/scene_indices.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/service.hpp"
#include "state/keys.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kTimeLimit = 180.0f;    // seconds of play before the demo gives up
constexpr float kShowResult = 2.5f;     // seconds the result stays on screen in the window

// Steps the driver once a frame, after the frame's own work, so the keys it sets are read
// at the next input poll exactly as a player's would be.
class DemoPilot final : public Service {
public:
    DemoPilot(std::ostream& out, int levelIndex) : out_(out), level_(levelIndex) {}

    void sceneActivated(Runtime& runtime, Scene& scene) override {
        // Dropped before any test, so a scene change never leaves a driver built for the earlier
        // scene; afterUpdate does nothing while it is null.
        driver_.reset();
        if (reported_ || scene.buildIndex() != kLevelScene) return;
        const auto file = runtime.assets().root() / "levels" / levelMapFileName(level_);
        auto map = loadLevelMap(file);
        if (!map) {
            // Reporting without a driver still ends the run, because afterUpdate tests reported_
            // before it looks at driver_.
            report(runtime, fmt::format("demo: cannot read the level map: {}", map.error()));
            return;
        }
        name_ = map->name;
        started_ = runtime.time().time;
        const std::vector<SolutionLeg> route = routeOf(*map, runtime.assets().root(), true);
        DriverSettings settings;
        settings.replan = map->solution.empty();   // a planned path is planned again where the car strays
        driver_ = std::make_unique<WaypointDriver>(runtime, route, settings);
        out_ << fmt::format("demo: level {} \"{}\", {} legs\n", level_ + 1, name_, route.size()) << std::flush;
    }

    void afterUpdate(Runtime& runtime) override {
        if (reported_) {
            // Headless runs ask to quit on the first update after the report. In the window the
            // wait counts unscaled time, so it ends even if the level has set the time scale to 0.
            if (runtime.headless() || runtime.time().unscaledTime - reportedAt_ >= kShowResult) runtime.requestQuit();
            return;
        }
        if (!driver_) return;
        driver_->step();
        const double played = runtime.time().time - started_;
        // A drive still in the Driving state passes this line only once 180 seconds are played,
        // which is why the report below words that state as "out of time".
        if (driver_->outcome() == DriveOutcome::Driving && played < kTimeLimit) return;
        std::string line = fmt::format("demo: level {} \"{}\": {} after {:.1f} s, {} collision{}", level_ + 1, name_,
                                       driver_->outcome() == DriveOutcome::Driving ? "out of time" : outcomeName(driver_->outcome()),
                                       played, driver_->crashes(), driver_->crashes() == 1 ? "" : "s");
        if (!driver_->note().empty()) line += "; " + driver_->note();
        // The driver is not stepped again after the report, so keys it still holds have to be let
        // go here.
        driver_->releaseKeys();
        report(runtime, line);
    }

private:
    void report(Runtime& runtime, const std::string& line) {
        out_ << line << "\n" << std::flush;
        // The log has its own "demo" tag, so the text up to the first ": " is cut: "demo: level 1
        // ..." is logged as "level 1 ...". A line passed in therefore needs that prefix.
        log::info("demo", "{}", line.substr(line.find(": ") + 2));
        reported_ = true;
        reportedAt_ = runtime.time().unscaledTime;
    }

    std::ostream& out_;
    const int level_;
    std::unique_ptr<WaypointDriver> driver_;
    std::string name_;
    double started_ = 0.0;
    bool reported_ = false;
    double reportedAt_ = 0.0;
};

// The levels are the maps numbered from level_01.json on.
int levelCount(const std::filesystem::path& levelFolder) {
    // Doubles as the zero-based index of the next map to look for. Counting stops at the first
    // gap: with maps 1, 2 and 4 present the result is 2.
    int count = 0;
    while (std::filesystem::exists(levelFolder / levelMapFileName(count))) ++count;
    return count;
}

}  // namespace

Result<void> prepareDemo(app::Options& options, std::vector<std::function<void(Runtime&)>>& modules, std::ostream& out) {
    int level = kDemoLevel;
    // Checked before any option is written, so a refusal leaves them untouched. The option counts
    // from 1 and the stored index from 0: --level 3 gives 2.
    if (options.level) {
        const int count = levelCount(app::assetFolder(options) / "levels");
        if (*options.level < 1 || *options.level > count)
            return Error{fmt::format("--level {}: there is no such level (the game has levels 1 to {})", *options.level, count)};
        level = *options.level - 1;
    }
    options.scene = std::to_string(kLevelScene);
    options.touch = false;   // the driver uses the keyboard input kind
    if (!options.dataDir) {
        auto folder = std::filesystem::temp_directory_path() / fmt::format("bayline-demo-{}", ::getpid());
        std::error_code ec;
        // Clears what an earlier process with the same id may have left, so the demo starts
        // without old progress. The error code keeps a failed removal from throwing.
        std::filesystem::remove_all(folder, ec);
        options.dataDir = folder;
    }
    // The stream is captured by reference and must outlive the module and the service; the level
    // is copied, as it is local to this function.
    modules.push_back([&out, level](Runtime& runtime) {
        runtime.prefs().setInt(state::keys::CurrentLevel, level);
        runtime.addService(std::make_unique<DemoPilot>(out, level));
    });
    return {};
}

}  // namespace bayline::levelplay
