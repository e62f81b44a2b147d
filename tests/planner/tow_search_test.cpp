// Towing plans on small lots: the car's path keeps to its limits, the trailer's body and
// drawbar keep the margin from every obstacle along the whole plan, the hitch never bends
// past the jackknife limit, and the trailer ends lined up behind the car. Where the
// trailer cannot fit, the answer is no path.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "planner/dubins.hpp"
#include "planner/tow_search.hpp"

namespace bayline::planner::towing {
namespace {

constexpr CarShape kCar{};
constexpr TrailerShape kTrailer{};

Box parkedCar(glm::vec2 at, float headingDeg) {
    return {at, directionOf(toTheta(headingDeg)), kCar.length * 0.5f, kCar.width * 0.5f};
}

// The trailer's body and drawbar following the car along a plan made for the car alone.
float carOnlyPlansTrailerClearance(const Obstacles& obstacles, const Plan& plan, float trailerHeadingDeg) {
    float smallest = 1e9f;
    TowPose at{rearAxleOf(kCar, plan.stretches.front().poses.front()), toTheta(trailerHeadingDeg)};
    for (const Stretch& stretch : plan.stretches)
        for (const CarPose& pose : stretch.poses) {
            const Pose car = rearAxleOf(kCar, pose);
            at = {car, trailerAfter(kTrailer, at, car)};
            for (const Box& part : trailerFootprints(kTrailer, at)) smallest = std::min(smallest, obstacles.clearance(part));
        }
    return smallest;
}

struct TowLot {
    std::string name;
    std::vector<Box> boxes;
    std::vector<Circle> posts;
    CarPose start;
    Goal goal;
    bool carAloneHitsWithTrailer = false;   // the car-only plan would drag the trailer into an obstacle
    std::string noPathReason;               // set when no path may be found
};

std::vector<TowLot> lots() {
    std::vector<TowLot> out;
    out.push_back({"StraightIntoBay", {parkedCar({-3.6f, 24}, 0), parkedCar({3.6f, 24}, 0)}, {},
                   {{0, 0}, 0}, Goal({{0, 24}, 0}, 4.0f), false, ""});
    // A right-angle bend round a post at the corner of a block, a wall on the outside: the
    // car alone passes the post with room, but the trailer, cutting the corner behind it,
    // would not.
    out.push_back({"BendRoundAPost",
                   {segmentBox({-3, -6}, {-3, 14}, 0.3f), segmentBox({-3, 14}, {30, 14}, 0.3f),
                    Box{{16.75f, 0.7f}, {1, 0}, 13.25f, 7.0f}},
                   {{{3.5f, 8}, 0.3f}},
                   {{0, 0}, 0}, Goal({{16, 11}, 90}, 4.0f), true, ""});
    // A post right behind the bay: the car alone gets in, the trailer behind it cannot.
    out.push_back({"NoRoomBehindTheBay", {segmentBox({-1.2f, 15}, {1.2f, 15}, 0.4f)}, {},
                   {{-10, 0}, 90}, Goal({{0, 22}, 0}), false, "no path for the car and its trailer found within 500 search steps"});
    return out;
}

void PrintTo(const TowLot& lot, std::ostream* os) { *os << lot.name; }

class TowPlanLot : public ::testing::TestWithParam<TowLot> {};

TEST_P(TowPlanLot, KeepsTheTrailerClear) {
    const TowLot& lot = GetParam();
    const Obstacles obstacles(lot.boxes, lot.posts, Area{{-25, -15}, {30, 40}});
    TowSettings settings;
    if (!lot.noPathReason.empty()) settings.planner.maxNodes = 500;
    const Plan plan = planTow(obstacles, lot.start, lot.start.headingDeg, {lot.goal}, settings);
    if (!lot.noPathReason.empty()) {
        EXPECT_FALSE(plan.found);
        EXPECT_EQ(plan.reason, lot.noPathReason);
        EXPECT_TRUE(plan.stretches.empty());
        EXPECT_TRUE(planPath(obstacles, lot.start, {lot.goal}).found) << "the car alone fits";
        return;
    }
    ASSERT_TRUE(plan.found) << plan.reason;
    const CarPose& last = plan.stretches.back().poses.back();
    EXPECT_LT(glm::length(last.at - lot.goal.pose.at), 0.02f);
    EXPECT_LT(std::abs(std::remainder(last.headingDeg - lot.goal.pose.headingDeg, 360.0f)), 0.5f);
    for (const Stretch& stretch : plan.stretches) {
        EXPECT_FALSE(stretch.reverse) << "towing plans drive forward unless told to back";
        EXPECT_EQ(stretch.trailerHeadingsDeg.size(), stretch.poses.size());
    }
    EXPECT_LE(sharpestBend(kCar, plan), kCar.maxCurvature() * 1.03f);
    EXPECT_GE(smallestClearance(kCar, obstacles, plan), kCar.margin - 0.01f);
    EXPECT_GE(smallestTrailerClearance(kCar, kTrailer, obstacles, plan), kCar.margin - 0.01f);
    EXPECT_LE(largestHitchDeg(kCar, plan), kTrailer.maxHitchDeg + 0.5f);
    const float endHitch = std::remainder(last.headingDeg - plan.stretches.back().trailerHeadingsDeg.back(), 360.0f);
    EXPECT_LE(std::abs(endHitch), kTrailer.goalHitchDeg + 0.5f) << "the trailer ends lined up behind the car";
    if (lot.carAloneHitsWithTrailer) {
        const Plan alone = planPath(obstacles, lot.start, {lot.goal});
        ASSERT_TRUE(alone.found) << alone.reason;
        EXPECT_LT(carOnlyPlansTrailerClearance(obstacles, alone, lot.start.headingDeg), 0.0f)
            << "the lot shows nothing: the car alone's path leaves room for the trailer too";
    }
    fmt::print("{}: {:.1f} m, {} nodes, trailer {:.2f} m clear, hitch up to {:.0f} degrees\n", lot.name, plan.length,
               plan.nodesExpanded, smallestTrailerClearance(kCar, kTrailer, obstacles, plan), largestHitchDeg(kCar, plan));
}

INSTANTIATE_TEST_SUITE_P(Lots, TowPlanLot, ::testing::ValuesIn(lots()), [](const auto& info) { return info.param.name; });

TEST(TrailerShape, FollowsTheCarOntoItsLineWhenPulledStraight) {
    TowPose at{{{0, 0}, kPi * 0.5f}, kPi * 0.5f + 0.5f};   // the trailer 29 degrees off the car's line
    for (int i = 1; i <= 100; ++i) {
        const Pose car{{0, 0.2f * static_cast<float>(i)}, kPi * 0.5f};
        at = {car, trailerAfter(kTrailer, at, car)};
    }
    EXPECT_LT(std::abs(hitchAngle(at)), 0.01f) << "after 20 m the trailer is back in line";
}

TEST(ForwardShots, EveryShotDrivesForwardToItsGoal) {
    const Pose from{{1, 2}, 0.3f};
    // Behind the start, beside it facing back, and ahead: the first two need more than half a turn.
    for (const Pose& to : {Pose{{1, -6}, 0.3f}, Pose{{4, 2}, 0.3f + kPi}, Pose{{12, 9}, 1.2f}}) {
        const auto shots = forwardShots(from, to, 3.6f);
        ASSERT_FALSE(shots.empty());
        for (const Shot& shot : shots) {
            const auto samples = sampleShot(from, shot, 3.6f, 0.1f);
            EXPECT_LT(glm::length(samples.back().pose.at - to.at), 1e-3f);
            EXPECT_LT(std::abs(wrapAngle(samples.back().pose.theta - to.theta)), 1e-3f);
            for (const ShotSegment& seg : shot.segments) EXPECT_GT(seg.length, 0.0f);
        }
    }
}

}  // namespace
}  // namespace bayline::planner::towing
