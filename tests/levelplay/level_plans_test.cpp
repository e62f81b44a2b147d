// Every shipped level and challenge map has a plan from its start pose through its
// checkpoints into its bay, within the car's limits and clear of every static obstacle;
// on a map with a trailer, the trailer it tows keeps clear as well.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/towing_route.hpp"

namespace bayline::levelplay {
namespace {

struct MapFolder {
    const char* folder;
    const char* prefix;
};

void PrintTo(const MapFolder& f, std::ostream* os) { *os << f.folder; }

class ShippedMapPlans : public ::testing::TestWithParam<MapFolder> {};

TEST_P(ShippedMapPlans, EveryMapPlansFromItsStart) {
    auto maps = loadLevelMaps(std::filesystem::path(BAYLINE_ASSET_DIR) / GetParam().folder, GetParam().prefix);
    ASSERT_TRUE(maps) << maps.error();
    const planner::CarShape car;
    for (const LevelMap& map : maps.value()) {
        const planner::Plan plan = planLevel(map, BAYLINE_ASSET_DIR);
        EXPECT_TRUE(plan.found) << map.file << ": " << plan.reason;
        if (!plan.found) continue;
        EXPECT_LE(planner::sharpestBend(car, plan), car.maxCurvature() * 1.03f) << map.file;
        EXPECT_GE(planner::smallestClearance(car, obstaclesOf(map, BAYLINE_ASSET_DIR), plan), car.margin - 0.01f) << map.file;
        if (map.trailer) {   // towed from the hitch on, the trailer keeps clear too and never jackknifes
            const planner::TrailerShape trailer = trailerShapeOf(car);
            EXPECT_GE(planner::smallestTrailerClearance(car, trailer, obstaclesOf(map, BAYLINE_ASSET_DIR), plan), car.margin - 0.01f)
                << map.file;
            EXPECT_LE(planner::largestHitchDeg(car, plan), trailer.maxHitchDeg + 0.5f) << map.file;
        }
        fmt::print("{}: {:.1f} m, {} reversals, {} nodes, {:.2f} m clear\n", map.file, plan.length, plan.reversals,
                   plan.nodesExpanded, planner::smallestClearance(car, obstaclesOf(map, BAYLINE_ASSET_DIR), plan));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMapPlans,
                         ::testing::Values(MapFolder{"levels", "level"}, MapFolder{"challenges", "challenge"}),
                         [](const auto& info) { return std::string(info.param.prefix); });

}  // namespace
}  // namespace bayline::levelplay
