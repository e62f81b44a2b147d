// Plans on small lots, each a situation a parking driver meets, checked against the car's
// limits: the path starts at the car and ends in the goal pose, never bends tighter than
// the planned curvature allows, and keeps the footprint's margin from every obstacle.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "planner/hybrid_astar.hpp"
#include "planner/reeds_shepp.hpp"

namespace bayline::planner {
namespace {

constexpr CarShape kCar{};
const float kCarLength = kCar.length;

Box parkedCar(glm::vec2 at, float headingDeg) {
    return {at, directionOf(toTheta(headingDeg)), kCar.length * 0.5f, kCar.width * 0.5f};
}

struct Lot {
    std::string name;
    std::vector<Box> boxes;
    std::vector<Circle> cones;
    CarPose start;
    CarPose goal;
    int leastReversals = 0;    // changes of direction the situation cannot do without
    std::string noPathReason;  // set when no path may be found
};

std::vector<Lot> lots() {
    std::vector<Lot> out;
    out.push_back({"OpenLot", {}, {}, {{0, 0}, 0}, {{8, 12}, 90}, 0, ""});

    // A nose-in bay between two parked cars, 0.4 m to spare on each side.
    out.push_back({"BetweenTwoCars", {parkedCar({-2.6f, 12}, 0), parkedCar({2.6f, 12}, 0)}, {{{0, 7.5f}, 0.175f}},
                   {{-9, 2}, 90}, {{0, 12}, 0}, 0, ""});

    // A kerbside gap 1.35 car lengths long, reached from the lane beside it.
    const float gap = 1.35f * kCarLength;
    const float carAt = gap * 0.5f + kCarLength * 0.5f;
    out.push_back({"ParallelGap",
                   {parkedCar({-carAt, 0}, 90), parkedCar({carAt, 0}, 90), segmentBox({-20, -1.35f}, {20, -1.35f}, 0.3f)},
                   {},
                   {{carAt, 2.6f}, 90},
                   {{0, 0}, 90},
                   1,
                   ""});

    // A lane 7 m wide closed at its end: the car faces the end and must leave facing out,
    // which in that width takes a three-point turn.
    out.push_back({"DeadEnd",
                   {segmentBox({-3.65f, -6}, {-3.65f, 20}, 0.3f), segmentBox({3.65f, -6}, {3.65f, 20}, 0.3f),
                    segmentBox({-3.8f, 20.15f}, {3.8f, 20.15f}, 0.3f)},
                   {},
                   {{0, 14}, 0},
                   {{0, 4}, 180},
                   2,
                   ""});

    // A bay walled in on every side.
    out.push_back({"WalledInBay",
                   {segmentBox({-3, 6}, {3, 6}, 0.3f), segmentBox({-3, 18}, {3, 18}, 0.3f), segmentBox({-3, 6}, {-3, 18}, 0.3f),
                    segmentBox({3, 6}, {3, 18}, 0.3f)},
                   {},
                   {{-10, 0}, 0},
                   {{0, 12}, 0},
                   0,
                   "no way to the bay is wide enough for the car"});

    // A parked car standing in the bay.
    out.push_back({"BayTaken", {parkedCar({0, 12}, 10)}, {}, {{-8, 0}, 0}, {{0, 12}, 0}, 0, "the bay is blocked"});
    return out;
}

void PrintTo(const Lot& lot, std::ostream* os) { *os << lot.name; }

class PlannerLot : public ::testing::TestWithParam<Lot> {};

TEST_P(PlannerLot, PlansWithinTheCarsLimits) {
    const Lot& lot = GetParam();
    const Obstacles obstacles(lot.boxes, lot.cones, Area{{-25, -15}, {25, 30}});
    const Plan plan = planPath(obstacles, lot.start, {lot.goal});
    if (!lot.noPathReason.empty()) {
        EXPECT_FALSE(plan.found);
        EXPECT_EQ(plan.reason, lot.noPathReason);
        EXPECT_TRUE(plan.stretches.empty());
        return;
    }
    ASSERT_TRUE(plan.found) << plan.reason;
    ASSERT_FALSE(plan.stretches.empty());
    const CarPose& first = plan.stretches.front().poses.front();
    const CarPose& last = plan.stretches.back().poses.back();
    EXPECT_LT(glm::length(first.at - lot.start.at), 1e-3f);
    EXPECT_LT(glm::length(last.at - lot.goal.at), 0.02f) << fmt::format("ends at [{}, {}]", last.at.x, last.at.y);
    EXPECT_LT(std::abs(std::remainder(last.headingDeg - lot.goal.headingDeg, 360.0f)), 0.5f);
    for (std::size_t i = 1; i < plan.stretches.size(); ++i) {
        EXPECT_NE(plan.stretches[i].reverse, plan.stretches[i - 1].reverse);
        EXPECT_LT(glm::length(plan.stretches[i].poses.front().at - plan.stretches[i - 1].poses.back().at), 1e-4f)
            << "stretch " << i << " does not begin where the last ended";
    }
    EXPECT_EQ(plan.reversals, static_cast<int>(plan.stretches.size()) - 1);
    EXPECT_GE(plan.reversals, lot.leastReversals);
    EXPECT_LE(sharpestBend(kCar, plan), kCar.maxCurvature() * 1.03f);
    EXPECT_GE(smallestClearance(kCar, obstacles, plan), kCar.margin - 0.01f);
    fmt::print("{}: {:.1f} m, {} reversals, {} nodes\n", lot.name, plan.length, plan.reversals, plan.nodesExpanded);
}

INSTANTIATE_TEST_SUITE_P(Lots, PlannerLot, ::testing::ValuesIn(lots()), [](const auto& info) { return info.param.name; });

TEST(Planner, PassesEachWaypointGoalInTurn) {
    const Obstacles obstacles({}, {}, Area{{-30, -30}, {30, 30}});
    const CarPose gate{{0, 10}, 0};
    const Plan plan = planPath(obstacles, {{0, 0}, 0}, {Goal(gate), Goal({{10, 20}, 90})});
    ASSERT_TRUE(plan.found) << plan.reason;
    float nearest = 1e9f;
    for (const auto& stretch : plan.stretches)
        for (const auto& pose : stretch.poses) nearest = std::min(nearest, glm::length(pose.at - gate.at));
    EXPECT_LT(nearest, 0.05f);
}

// A moving car's lane across the lot, 2.6 m wide: the car crosses it forward, near
// square-on and in one go, and never stops or turns round in it, also where the goal just
// past it faces back across the lane or is reached in reverse.
struct LaneCrossing {
    std::string name;
    CarPose start;
    CarPose goal;
};

void PrintTo(const LaneCrossing& c, std::ostream* os) { *os << c.name; }

class PlannerLane : public ::testing::TestWithParam<LaneCrossing> {};

TEST_P(PlannerLane, CrossesSquareOnWithoutStopping) {
    const LaneCrossing& c = GetParam();
    const Box lane = segmentBox({-30, 8}, {30, 8}, 2.6f);
    const Obstacles obstacles({}, {}, Area{{-30, -15}, {30, 30}}, {lane});
    const Plan plan = planPath(obstacles, c.start, {c.goal});
    ASSERT_TRUE(plan.found) << plan.reason;
    const LaneUse use = laneUse(kCar, obstacles, plan);
    EXPECT_EQ(use.stops, 0);
    EXPECT_FLOAT_EQ(use.reverseMetres, 0.0f);
    EXPECT_LE(use.worstSkew, std::sin(PlannerSettings{}.laneSkewDeg * kPi / 180.0f) + 0.05f);
    // A square crossing drives the lane's width and the car's length in it.
    EXPECT_LT(use.metres, (2.0f * lane.halfWidth + kCar.length) * 1.2f);
    fmt::print("{}: {:.1f} m in the lane, skew {:.2f}, {} reversals\n", c.name, use.metres, use.worstSkew, plan.reversals);
}

INSTANTIATE_TEST_SUITE_P(Lanes, PlannerLane,
                         ::testing::Values(LaneCrossing{"Oblique", {{-8, 0}, 0}, {{10, 16}, 60}},
                                           LaneCrossing{"FacingBack", {{0, 0}, 0}, {{3, 14}, 180}},
                                           LaneCrossing{"ReverseIn", {{-4, 0}, 30}, {{4, 15}, 180}}),
                         [](const auto& info) { return info.param.name; });

TEST(ReedsShepp, EveryShotEndsAtItsGoal) {
    const Pose from{{1, 2}, 0.3f};
    for (const Pose& to : {Pose{{9, 5}, 1.2f}, Pose{{-4, 1}, -2.5f}, Pose{{1.5f, 2.2f}, 3.0f}, Pose{{0, 9}, 0.3f}}) {
        const auto shots = reedsSheppShots(from, to, 3.6f);
        ASSERT_FALSE(shots.empty());
        for (const Shot& shot : shots) {
            const auto samples = sampleShot(from, shot, 3.6f, 0.1f);
            EXPECT_LT(glm::length(samples.back().pose.at - to.at), 1e-3f);
            EXPECT_LT(std::abs(wrapAngle(samples.back().pose.theta - to.theta)), 1e-3f);
        }
    }
}

// The planner rejects most shots on poses worked out one by one, trusting them within a
// centimetre of the stepped poses it drives; far from the origin float rounding is largest.
TEST(ReedsShepp, PosesWorkedOutAloneMatchTheSteppedOnes) {
    for (const Pose& from : {Pose{{1, 2}, 0.3f}, Pose{{48, -45}, -2.9f}}) {
        for (const glm::vec2 offset : {glm::vec2{8, 3}, glm::vec2{-5, -1}, glm::vec2{0.5f, 0.2f}, glm::vec2{-1, 14}}) {
            const Pose to{from.at + offset, from.theta + 1.1f};
            const auto shots = reedsSheppShots(from, to, 3.6f);
            ASSERT_FALSE(shots.empty());
            EXPECT_EQ(shortestShotLength(from, to, 3.6f), shots.front().length());
            for (const Shot& shot : shots) {
                const auto stepped = sampleShot(from, shot, 3.6f, 0.2f);
                const ShotPoses alone(from, shot, 3.6f, 0.2f);
                ASSERT_EQ(alone.size(), stepped.size());
                for (std::size_t i = 0; i < stepped.size(); ++i) {
                    EXPECT_LT(glm::length(alone[i].pose.at - stepped[i].pose.at), 1e-3f);
                    EXPECT_LT(std::abs(wrapAngle(alone[i].pose.theta - stepped[i].pose.theta)), 1e-4f);
                    EXPECT_EQ(alone[i].reverse, stepped[i].reverse);
                }
            }
        }
    }
}

}  // namespace
}  // namespace bayline::planner
