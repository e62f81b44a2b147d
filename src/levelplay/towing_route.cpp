#include "levelplay/towing_route.hpp"

#include <utility>

#include "levelplay/planned_route.hpp"

namespace bayline::levelplay {
namespace {

// The Trailer template: its hitch (the coupling trigger) ahead of its centre, its body
// box behind the centre.
constexpr float kHitchAhead = 2.5f;
constexpr float kBodyCentreBehind = 0.6f;
constexpr float kBodyLength = 2.6f;
constexpr float kBodyWidth = 1.7f;
// The car templates' coupling trigger sits this far behind the car's rear; the two triggers
// meet, and the joint takes hold where the hitch then is, this much further behind.
constexpr float kTriggerBehindRear = 0.25f;
constexpr float kTriggersMeet = 0.4f;
constexpr float kCouplingLineUp = 3.0f;   // metres backed straight onto the hitch
// Towing plans turn on wider circles than the car alone: the trailer's pull and its sweep
// behind the car ask for gentle bends, which the driver then follows closely.
constexpr float kTowSteerShare = 0.6f;
// Each step of the towing search tries many shots; with no way for the trailer, the search
// gives up after this many rather than keep a player waiting for "Show me" for long.
constexpr int kTowMaxNodes = 5000;

planner::Box trailerBody(const MapPose& trailer) {
    const glm::vec2 forward = headingDirection(trailer.heading);
    return {trailer.at - forward * kBodyCentreBehind, forward, kBodyLength * 0.5f, kBodyWidth * 0.5f};
}

planner::Obstacles withBox(const planner::Obstacles& obstacles, const planner::Box& box) {
    std::vector<planner::Box> boxes = obstacles.boxes();
    boxes.push_back(box);
    return {std::move(boxes), obstacles.circles(), obstacles.area(), obstacles.lanes()};
}

// The bay's goal for a towing car: nose first where the bay takes the car either way
// round, as a trailer is hard to back.
std::vector<planner::Goal> noseFirst(const LevelMap& map, std::vector<planner::Goal> goals) {
    planner::Goal& bay = goals.back();
    if (bay.reverseIn && map.bay.facing == BayFacing::Either) {
        bay.pose.headingDeg += 180.0f;
        bay.reverseIn = false;
    }
    return goals;
}

// The towing plan after the coupling plan; the car stops on the hitch either way.
planner::Plan joined(planner::Plan couple, planner::Plan tow) {
    tow.nodesExpanded += couple.nodesExpanded;
    if (!tow.found) return tow;
    tow.stretches.insert(tow.stretches.begin(), couple.stretches.begin(), couple.stretches.end());
    tow.length += couple.length;
    tow.reversals = static_cast<int>(tow.stretches.size()) - 1;
    return tow;
}

}  // namespace

planner::TrailerShape trailerShapeOf(const planner::CarShape& car) {
    planner::TrailerShape trailer;
    trailer.hitchBehindRearAxle = car.length * 0.5f + kTriggerBehindRear + kTriggersMeet - car.rearAxleBehindCentre;
    return trailer;
}

planner::CarPose couplingPose(const MapPose& trailer, const planner::CarShape& car) {
    const glm::vec2 forward = headingDirection(trailer.heading);
    const glm::vec2 hitch = trailer.at + forward * kHitchAhead;
    return {hitch + forward * (car.length * 0.5f + kTriggerBehindRear), trailer.heading};
}

planner::Obstacles withStandingTrailer(const LevelMap& map, const planner::Obstacles& obstacles) {
    return map.trailer ? withBox(obstacles, trailerBody(*map.trailer)) : obstacles;
}

planner::Plan planTowing(const LevelMap& map, const std::filesystem::path& assetDir, const planner::CarPose& start,
                         float trailerHeadingDeg, const std::vector<planner::Goal>& goals, const planner::CarShape& car) {
    planner::TowSettings settings;
    settings.planner.car = car;
    settings.planner.car.steerShare = kTowSteerShare;
    settings.planner.maxNodes = kTowMaxNodes;
    settings.trailer = trailerShapeOf(car);
    const planner::Obstacles obstacles = obstaclesOf(map, assetDir);
    if (goals.empty()) return planner::planTow(obstacles, start, trailerHeadingDeg, goals, settings);
    planner::Plan plan = planner::planTow(obstacles, start, trailerHeadingDeg, noseFirst(map, goals), settings);
    if (plan.found || !goals.back().reverseIn) return plan;
    settings.reverse = true;   // a bay entered backing only
    return planner::planTow(obstacles, start, trailerHeadingDeg, goals, settings);
}

planner::Plan planCoupleAndTow(const LevelMap& map, const std::filesystem::path& assetDir, const planner::CarPose& start,
                               const planner::CarShape& car) {
    if (!map.trailer) return {};
    planner::PlannerSettings settings;
    settings.car = car;
    const planner::CarPose coupled = couplingPose(*map.trailer, car);
    planner::Plan plan = planner::planPath(withStandingTrailer(map, obstaclesOf(map, assetDir)), start,
                                           {planner::Goal(coupled, kCouplingLineUp, true)}, settings);
    if (!plan.found) return plan;
    return joined(std::move(plan), planTowing(map, assetDir, coupled, map.trailer->heading, goalsOf(map), car));
}

}  // namespace bayline::levelplay
