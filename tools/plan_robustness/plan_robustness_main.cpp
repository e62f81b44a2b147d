// plan_robustness ASSETS [--starts N] [--seed S] [--drive] [--only level_07]
//
// For every shipped level and challenge map: N random start poses on the lot, each with
// the car's footprint at least kStartRoom metres from every obstacle (a trailer where it
// stands, too) and out of the bay, planned into the bay (through the map's checkpoints;
// on a trailer map coupling the trailer first). With --drive each plan is also
// driven on the real game, headless, by the waypoint driver with the keyboard, the car
// placed at that pose first; a drive counts when the car parks with no collision. Prints
// a table: map, starts, planned %, driven %, median and worst planning time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "game_modules.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/on_colision.hpp"
#include "levelplay/plan_in_play.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/towing_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/app/console.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "planner/median.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bayline;

constexpr float kStartRoom = 0.5f;     // metres a random start keeps from every obstacle
constexpr int kSettleFrames = 30;      // frames the placed car stands before it drives
constexpr int kFrameLimit = 60 * 120;

struct MapEntry {
    levelplay::LevelMap map;
    bool challenge = false;
    int index = 0;
};

std::vector<planner::CarPose> randomStarts(const MapEntry& entry, const fs::path& assets, int count, std::mt19937& rng) {
    const auto& map = entry.map;
    const planner::Obstacles obstacles = levelplay::withStandingTrailer(map, levelplay::obstaclesOf(map, assets));
    const planner::CarShape car;
    const glm::vec2 lo = map.lot.center - map.lot.size * 0.5f, hi = map.lot.center + map.lot.size * 0.5f;
    std::uniform_real_distribution<float> x(lo.x, hi.x), z(lo.y, hi.y), heading(0.0f, 360.0f);
    std::vector<planner::CarPose> out;
    for (int tries = 0; static_cast<int>(out.size()) < count && tries < count * 200; ++tries) {
        const planner::CarPose pose{{x(rng), z(rng)}, heading(rng)};
        const planner::Box footprint = planner::footprintAt(car, pose);
        if (obstacles.blocks(footprint, kStartRoom) || obstacles.inLane(footprint)) continue;
        if (glm::length(pose.at - map.bay.at) < map.bay.size.y) continue;   // not in or at the bay
        out.push_back(pose);
    }
    return out;
}

// The plan from `start` driven on the game; true when the car parks with no collision.
bool drives(const MapEntry& entry, const fs::path& assets, const planner::CarPose& start) {
    const fs::path data = fs::temp_directory_path() / fmt::format("plan_robustness_{}", ::getpid());
    fs::remove_all(data);
    app::Options options;
    options.headless = true;
    options.dataDir = data;
    options.assetDir = assets;
    bool parked = false;
    {
        app::GameHost host(options, gameModules());
        std::ostringstream out;   // the console's answers, not needed here
        app::Console console(host.runtime(), out, [&host] { host.fixedFrame(); });
        if (entry.challenge) {
            console.execute(fmt::format("set-pref int LevelID {}", entry.index), 1);
            console.execute(fmt::format("set-pref int LevelNum {}", entry.index + 1), 2);
            console.execute("load Day_Car", 3);
        } else {
            console.execute(fmt::format("set-pref int CurrentLevel {}", entry.index), 1);
            console.execute("load 1", 2);
        }
        GameObject* car = host.runtime().findWithTag("Player");
        if (!car) return false;
        car = car->root();
        car->transform().setPosition({start.at.x, 0.6f, start.at.y});
        car->transform().setRotation(quatFromEuler({0.0f, start.headingDeg, 0.0f}));
        if (auto* body = car->getComponent<physics::Rigidbody>()) {
            body->velocity = glm::vec3(0.0f);
            body->angularVelocity = glm::vec3(0.0f);
        }
        for (int i = 0; i < kSettleFrames; ++i) host.fixedFrame();
        auto planned = levelplay::planFromCar(host.runtime());
        if (!planned || !planned->plan.found) return false;
        levelplay::DriverSettings settings;
        settings.holdAtEnd = entry.challenge;
        settings.replan = true;
        levelplay::WaypointDriver driver(host.runtime(), levelplay::legsOf(planned->plan, !entry.challenge), settings,
                                         planned->level.watch);
        for (int frame = 0; frame < kFrameLimit && driver.outcome() == levelplay::DriveOutcome::Driving; ++frame) {
            driver.step();
            host.fixedFrame();
        }
        driver.releaseKeys();
        parked = driver.outcome() == levelplay::DriveOutcome::Parked && driver.crashes() == 0;
        if (!parked) {   // why, on the error stream, to look into
            int moverHits = 0;
            for (const auto* mover : host.runtime().findObjectsOfType<levelplay::stoponcolision>()) moverHits += mover->count;
            fmt::print(stderr, "{} from [{:.2f}, {:.2f}] heading {:.0f}: {}, {} collisions ({} with moving cars), {} new plans; {}\n",
                       fs::path(entry.map.file).stem().string(), start.at.x, start.at.y, start.headingDeg,
                       levelplay::outcomeName(driver.outcome()), driver.crashes(), moverHits, driver.replans(), driver.note());
        }
    }
    fs::remove_all(data);
    return parked;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: plan_robustness ASSETS [--starts N] [--seed S] [--drive] [--only NAME]\n");
        return 2;
    }
    const fs::path assets = argv[1];
    int starts = 20;
    unsigned seed = 1;
    bool drive = false;
    std::string only;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--starts" && i + 1 < argc) starts = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--drive") drive = true;
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "plan_robustness: unknown argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    std::vector<MapEntry> entries;
    for (const auto& [folder, prefix, challenge] : {std::tuple{"levels", "level", false}, std::tuple{"challenges", "challenge", true}}) {
        auto maps = levelplay::loadLevelMaps(assets / folder, prefix);
        if (!maps) {
            std::fprintf(stderr, "plan_robustness: %s\n", maps.error().c_str());
            return 1;
        }
        for (std::size_t i = 0; i < maps->size(); ++i) entries.push_back({std::move((*maps)[i]), challenge, static_cast<int>(i)});
    }
    std::mt19937 rng(seed);
    fmt::print("| map | starts | planned | driven | median ms | worst ms |\n|---|---:|---:|---:|---:|---:|\n");
    int allStarts = 0, allPlanned = 0, allDriven = 0;
    for (const MapEntry& entry : entries) {
        const std::string name = fs::path(entry.map.file).stem().string();
        if (!only.empty() && name != only) continue;
        const auto poses = randomStarts(entry, assets, starts, rng);
        const planner::Obstacles obstacles = levelplay::obstaclesOf(entry.map, assets);
        int planned = 0, driven = 0;
        std::vector<double> times;
        for (const auto& pose : poses) {
            const auto began = std::chrono::steady_clock::now();
            const planner::Plan plan = levelplay::planLevel(entry.map, assets, pose);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            if (!plan.found) continue;
            ++planned;
            if (drive && drives(entry, assets, pose)) ++driven;
        }
        const int n = static_cast<int>(poses.size());
        allStarts += n;
        allPlanned += planned;
        allDriven += driven;
        const auto pct = [n](int k) { return n ? 100.0 * k / n : 0.0; };
        fmt::print("| {} | {} | {:.0f} % | {} | {:.1f} | {:.1f} |\n", name, n, pct(planned),
                   drive ? fmt::format("{:.0f} %", pct(driven)) : std::string("-"), planner::medianOf(times),
                   times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
    }
    const auto pct = [allStarts](int k) { return allStarts ? 100.0 * k / allStarts : 0.0; };
    fmt::print("| all | {} | {:.1f} % | {} | | |\n", allStarts, pct(allPlanned),
               drive ? fmt::format("{:.1f} %", pct(allDriven)) : std::string("-"));
    return 0;
}
