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

}  // namespace
}  // namespace bayline::planner
