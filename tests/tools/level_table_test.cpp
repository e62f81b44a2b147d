// The level table: docs/levels.md is what the shipped maps give, and each measure reads
// small maps the way its definition says.
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_measures.hpp"
#include "level_table.hpp"

// Named, not anonymous: the test program's files compile in batches that share one scope.
namespace bayline::tools::level_table_test {

using levelplay::Drive;
using levelplay::LevelMap;
using levelplay::MapPose;
using levelplay::SolutionLeg;

// A map changed without regenerating the table, or a hand edit of the table, fails here.
TEST(LevelTable, DocsAreWhatTheMapsGive) {
    auto table = levelTable(std::filesystem::path(BAYLINE_ASSET_DIR));
    ASSERT_TRUE(table) << table.error();
    std::ifstream in(BAYLINE_LEVEL_TABLE, std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(shipped.str(), table.value())
        << BAYLINE_LEVEL_TABLE << " is stale: run `" << kLevelTableCommand << "` from the repository root";
}

TEST(LevelTable, ChallengeDocsAreWhatTheChallengeMapsGive) {
    auto table = challengeTable(std::filesystem::path(BAYLINE_ASSET_DIR));
    ASSERT_TRUE(table) << table.error();
    std::ifstream in(BAYLINE_CHALLENGE_TABLE, std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(shipped.str(), table.value())
        << BAYLINE_CHALLENGE_TABLE << " is stale: run `" << kChallengeTableCommand << "` from the repository root";
}

constexpr float kNone = -1.0f;   // a measure that is absent ("-" in the table), for EXPECT_NEAR

// A lot of open ground: a straight drive from the origin up +z into a bay far away, so
// that only what a case adds stands beside the path.
LevelMap openLot(float pathEnd = 20.0f) {
    LevelMap map;
    map.lot = {{0.0f, 0.0f}, {100.0f, 100.0f}};
    map.bay.at = {40.0f, 40.0f};
    map.solution = {{Drive::Forward, std::nullopt, {{0.0f, pathEnd}}}};
    return map;
}

levelplay::MapWall wallAlongZ(float x, float fromZ, float toZ) { return {{{x, fromZ}, {x, toZ}}, 1.2f, 0.3f}; }

struct LaneCase {
    const char* what;
    void (*build)(LevelMap&);
    std::optional<float> expected;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.what; }

class NarrowestLane : public ::testing::TestWithParam<LaneCase> {};

TEST_P(NarrowestLane, IsTheFreeWidthAcrossThePath) {
    LevelMap map = openLot();
    GetParam().build(map);
    EXPECT_NEAR(narrowestLane(map).value_or(kNone), GetParam().expected.value_or(kNone), 0.01f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, NarrowestLane, ::testing::Values(
    LaneCase{"open ground", [](LevelMap&) {}, std::nullopt},
    LaneCase{"between two walls, inside faces 1.35 m left and 1.45 m right",
             [](LevelMap& m) { m.walls = {wallAlongZ(-1.5f, 5, 15), wallAlongZ(1.6f, 5, 15)}; }, 2.8f},
    LaneCase{"a parked car on the right, a kerb on the left",
             [](LevelMap& m) {
                 m.cars = {MapPose{{2.0f, 10.0f}, 0.0f}};
                 m.kerbs = {{{-2.0f, 0.0f}, {-2.0f, 20.0f}}};
             },
             1.1f + 1.85f},
    LaneCase{"a car standing crosswise shows its length",
             [](LevelMap& m) { m.cars = {MapPose{{3.5f, 10.0f}, 90.0f}, MapPose{{-3.5f, 10.0f}, -90.0f}}; }, 2.8f},
    LaneCase{"a cone and a wall", [](LevelMap& m) {
                 m.cones = {{1.0f, 10.0f}};
                 m.walls = {wallAlongZ(-2.0f, 0, 20)};
             },
             0.825f + 1.85f},
    LaneCase{"a narrow lot: its edges are the sides", [](LevelMap& m) { m.lot = {{0.0f, 10.0f}, {6.0f, 40.0f}}; }, 6.0f},
    LaneCase{"walls ahead of the path's end are not beside it",
             [](LevelMap& m) { m.walls = {wallAlongZ(-1.0f, 25, 30), wallAlongZ(1.0f, 25, 30)}; }, std::nullopt},
    LaneCase{"walls beside the stretch inside the bay do not count", [](LevelMap& m) {
                 m.bay.at = {0.0f, 18.0f};
                 m.bay.size = {2.5f, 6.0f};
                 m.walls = {wallAlongZ(-1.4f, 15.5f, 20.5f), wallAlongZ(1.4f, 15.5f, 20.5f)};
             },
             std::nullopt}));

struct GapCase {
    const char* what;
    float bayHeading;
    std::vector<MapPose> cars;   // in the bay's own frame: x across its axis, z along it
    std::optional<float> expected;
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.what; }

class ParallelGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(ParallelGap, IsTheDistanceBetweenTheBumpersInLine) {
    // A 2.5 x 6 m bay at (10, 20); the cases place cars about it in its own frame.
    LevelMap map = openLot();
    map.bay.at = {10.0f, 20.0f};
    map.bay.heading = GetParam().bayHeading;
    map.bay.size = {2.5f, 6.0f};
    const glm::vec2 along = levelplay::headingDirection(map.bay.heading);
    const glm::vec2 across(along.y, -along.x);
    for (const auto& c : GetParam().cars)
        map.cars.push_back({map.bay.at + across * c.at.x + along * c.at.y, map.bay.heading + c.heading});
    EXPECT_NEAR(parallelGap(map).value_or(kNone), GetParam().expected.value_or(kNone), 0.01f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParallelGap, ::testing::Values(
    GapCase{"a car ahead and one behind", 0.0f, {{{0, 6.0f}, 0}, {{0, -6.5f}, 0}}, 12.5f - 4.2f},
    GapCase{"the same along a bay facing west, one car turned round", -90.0f, {{{0, 6.0f}, 180}, {{0, -6.5f}, 0}},
            12.5f - 4.2f},
    GapCase{"a car crosswise ahead shows its width", 0.0f, {{{0, 6.0f}, 90}, {{0, -6.0f}, 0}}, 12.0f - 2.1f - 0.9f},
    GapCase{"a car at one end only", 0.0f, {{{0, 6.0f}, 0}}, std::nullopt},
    GapCase{"a car beside the axis, in the next slot", 0.0f, {{{2.6f, 6.0f}, 0}, {{0, -6.0f}, 0}}, std::nullopt},
    GapCase{"a car across an aisle behind", 0.0f, {{{0, 6.0f}, 0}, {{0, -14.0f}, 180}}, std::nullopt}));

TEST(DirectionChanges, CountEverySwitchFromAForwardStart) {
    struct Case {
        std::vector<Drive> legs;
        int expected;
    };
    const Drive f = Drive::Forward, r = Drive::Reverse;
    for (const Case& c : {Case{{f}, 0}, Case{{r}, 1}, Case{{f, r}, 1}, Case{{f, f, r, r}, 1}, Case{{f, r, f}, 2},
                          Case{{r, f, r, f}, 4}}) {
        std::vector<SolutionLeg> solution;
        for (Drive d : c.legs) solution.push_back({d, std::nullopt, {{0.0f, 1.0f}}});
        EXPECT_EQ(directionChanges(solution), c.expected) << "legs: " << c.legs.size();
    }
}

// Straight legs, where the profile has a closed form: pick up at the braking rate to the
// cruise speed, cruise, brake to the end speed.
TEST(SolutionTime, FollowsTheDriversSpeedProfile) {
    auto straight = [](float cruise, float end, float length, const levelplay::DriverSettings& d) {
        const float up = cruise * cruise / (2 * d.braking), down = (cruise * cruise - end * end) / (2 * d.braking);
        return cruise / d.braking + (cruise - end) / d.braking + (length - up - down) / cruise;
    };
    const levelplay::DriverSettings defaults;
    LevelMap map = openLot(24.0f);
    EXPECT_NEAR(solutionSeconds(map), straight(defaults.cruiseSpeed, defaults.parkingSpeed, 24.0f, defaults), 0.1f);

    levelplay::DriverSettings slow;
    slow.cruiseSpeed = 2.0f;
    EXPECT_NEAR(solutionSeconds(map, slow), straight(2.0f, slow.parkingSpeed, 24.0f, slow), 0.1f) << "its own settings";

    map.solution[0].speed = 3.0f;
    EXPECT_NEAR(solutionSeconds(map), straight(3.0f, defaults.parkingSpeed, 24.0f, defaults), 0.1f) << "the leg's speed";

    map.solution = {{Drive::Forward, std::nullopt, {{0.0f, 24.0f}}}, {Drive::Reverse, std::nullopt, {{0.0f, 18.0f}}}};
    EXPECT_NEAR(solutionSeconds(map), straight(defaults.cruiseSpeed, 0.0f, 24.0f, defaults) +
                                          straight(defaults.reverseSpeed, defaults.parkingSpeed, 6.0f, defaults) + 1.5f,
                0.1f)
        << "a stop, a change of direction and a reverse leg";
}

}  // namespace bayline::tools::level_table_test
