/*
 * Translates between a level map and the path planner, in both directions. On the way in, walls,
 * kerbs, parked cars, cones and moving cars become obstacles, and checkpoints and bay become
 * goals. On the way out, each stretch of the plan in one gear becomes a leg of thinned waypoints
 * with headings. A map with a trailer is passed to the towing planner instead, and an authored
 * solution skips planning altogether.
 */
#include "levelplay/planned_route.hpp"

#include "levelplay/towing_route.hpp"

#include <algorithm>
#include <optional>

#include "platform/core/animator.hpp"
#include "platform/core/data_file.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kKerbThickness = 0.3f;     // as the level builder makes them
constexpr float kConeRadius = 0.175f;
constexpr float kAreaBeyondLot = 8.0f;     // metres past the lot's edge a plan may use
constexpr float kWaypointSpacing = 0.5f;   // metres between the waypoints handed to the driver
constexpr float kRollPastCentre = 1.5f;    // metres the last leg goes on past the bay's centre
constexpr float kLineUp = 4.0f;            // metres driven straight into the bay where there is room

constexpr float kLaneRoom = 0.4f;          // metres a lane reaches past the moving car's sides

// The ground a moving car covers on its clip (offsets from its start, on the ground's axes),
// widened by its body; nothing when the clip cannot be read.
std::optional<planner::Box> laneOf(const MapMover& mover, const std::filesystem::path& assetDir) {
    auto clip = readDataFile<AnimationClip>(assetDir / "animations" / (mover.clip + ".json"));
    if (!clip || clip->position.empty()) return std::nullopt;
    // Both bounds begin at zero, so the mover's starting place is always within the lane, even if
    // the clip never returns to it. Offsets in x from 2 to 6 give bounds of 0 and 6.
    glm::vec2 lo(0.0f), hi(0.0f);
    for (const auto& key : clip->position) {
        lo = glm::min(lo, glm::vec2(key.value.x, key.value.z));
        hi = glm::max(hi, glm::vec2(key.value.x, key.value.z));
    }
    const planner::CarShape car;
    const glm::vec2 from = mover.at + lo, to = mover.at + hi;
    planner::Box lane = planner::segmentBox(from, to, car.width + 2.0f * kLaneRoom);
    // A clip that stays in place leaves a segment too short to have a direction, so the lane takes
    // the way the car faces.
    if (glm::length(to - from) < 1e-3f) lane.axis = planner::directionOf(planner::toTheta(mover.heading));
    // The offsets follow the car's position, so its nose and tail reach half a length beyond each
    // end of the travel.
    lane.halfLength += car.length * 0.5f + kLaneRoom;
    return lane;
}

}  // namespace

planner::Obstacles obstaclesOf(const LevelMap& map, const std::filesystem::path& assetDir) {
    std::vector<planner::Box> boxes;
    for (const auto& w : map.walls) boxes.push_back(planner::segmentBox(w.from, w.to, w.thickness));
    for (const auto& k : map.kerbs) boxes.push_back(planner::segmentBox(k.from, k.to, kKerbThickness));
    const planner::CarShape car;   // parked cars are the stand-in car's size
    for (const auto& c : map.cars)
        boxes.push_back({c.at, planner::directionOf(planner::toTheta(c.heading)), car.length * 0.5f, car.width * 0.5f});
    std::vector<planner::Circle> circles;
    for (glm::vec2 at : map.cones) circles.push_back({at, kConeRadius});
    // For a lot 40 metres wide centred on 0, the area runs from -28 to 28. A bay at 25 then pushes
    // the upper edge to 33, because each included point gets the same 8 metres around it.
    planner::Area area{map.lot.center - map.lot.size * 0.5f - kAreaBeyondLot,
                       map.lot.center + map.lot.size * 0.5f + kAreaBeyondLot};
    // The start and the goals always lie inside the area.
    const auto include = [&](glm::vec2 p) {
        area.min = glm::min(area.min, p - kAreaBeyondLot);
        area.max = glm::max(area.max, p + kAreaBeyondLot);
    };
    include(map.start.at);
    include(map.bay.at);
    for (const auto& c : map.checkpoints) include(c.at);
    std::vector<planner::Box> lanes;
    // A mover whose clip cannot be read adds no lane, so the plan treats its ground as free.
    for (const auto& m : map.movers)
        if (auto lane = laneOf(m, assetDir)) lanes.push_back(*lane);
    return {std::move(boxes), std::move(circles), area, std::move(lanes)};
}

std::vector<planner::Goal> goalsOf(const LevelMap& map) {
    std::vector<planner::Goal> goals;
    for (const auto& c : map.checkpoints) goals.emplace_back(planner::CarPose{c.at, c.heading});
    // Only the bay asks for a straight run in; checkpoints are plain poses. The last argument is
    // true when the bay is meant to be stopped in at its back.
    goals.emplace_back(planner::CarPose{map.bay.at, map.bay.heading}, kLineUp, map.bay.stopAt == StopAt::Back);
    return goals;
}

planner::CarShape plannedShapeOf(const vehicle::CarDimensions& car) {
    planner::CarShape shape;
    shape.length = car.length;
    shape.width = car.width;
    shape.wheelBase = car.wheelBase;
    shape.rearAxleBehindCentre = car.rearAxleBehindCentre;
    shape.maxSteerDeg = car.maxSteerDeg;
    return shape;
}

planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir, const planner::CarPose& start,
                        const planner::CarShape& car) {
    // The trailer case must be settled first, as planPath is given one car shape and knows nothing
    // of a trailer.
    if (map.trailer) return planCoupleAndTow(map, assetDir, start, car);
    planner::PlannerSettings settings;
    settings.car = car;
    return planner::planPath(obstaclesOf(map, assetDir), start, goalsOf(map), settings);
}

planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir) {
    return planLevel(map, assetDir, {map.start.at, map.start.heading});
}

planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir, const planner::CarShape& car) {
    return planLevel(map, assetDir, {map.start.at, map.start.heading}, car);
}

// Waypoints and headings are added in pairs, so the two lists of a leg stay the same length and
// share an index.
std::vector<SolutionLeg> legsOf(const planner::Plan& plan, bool rollThrough) {
    std::vector<SolutionLeg> legs;
    for (const auto& stretch : plan.stretches) {
        SolutionLeg leg;
        leg.drive = stretch.reverse ? Drive::Reverse : Drive::Forward;
        float since = 0.0f;
        // Starts at the second pose, since the first is where the car already stands. With poses
        // 0.2 metres apart the sum passes 0.5 at every third one, giving waypoints 0.6 metres
        // apart. The final pose is kept whatever the distance, so a leg ends exactly where the
        // gear changes. A stretch of a single pose yields no leg.
        for (std::size_t i = 1; i < stretch.poses.size(); ++i) {
            since += glm::length(stretch.poses[i].at - stretch.poses[i - 1].at);
            if (since >= kWaypointSpacing || i + 1 == stretch.poses.size()) {
                leg.to.push_back(stretch.poses[i].at);
                leg.headingsDeg.push_back(stretch.poses[i].headingDeg);
                since = 0.0f;
            }
        }
        if (!leg.to.empty()) legs.push_back(std::move(leg));
    }
    // Having a leg implies having a stretch, so reading the last stretch is valid once the legs
    // are known not to be empty.
    if (rollThrough && !legs.empty() && !plan.stretches.back().poses.empty()) {
        const auto& end = plan.stretches.back().poses.back();
        glm::vec2 ahead = headingDirection(end.headingDeg);
        // When reversing, the car travels against its heading, so the extra point lies behind it
        // while the heading stays as it was. Backing along z with heading direction (0, 1) and
        // ending at 10 puts the point at 8.5.
        if (legs.back().reverse()) ahead = -ahead;
        legs.back().to.push_back(end.at + ahead * kRollPastCentre);
        legs.back().headingsDeg.push_back(end.headingDeg);
    }
    return legs;
}

std::vector<SolutionLeg> routeOf(const LevelMap& map, const std::filesystem::path& assetDir, bool rollThrough) {
    // An authored solution is returned as it stands, so rollThrough has no effect on it.
    if (!map.solution.empty()) return map.solution;
    const planner::Plan plan = planLevel(map, assetDir);
    return plan.found ? legsOf(plan, rollThrough) : std::vector<SolutionLeg>{};
}

}  // namespace bayline::levelplay
