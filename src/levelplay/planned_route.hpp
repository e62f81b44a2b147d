#pragma once
// Plans for a level map: its static obstacles as the planner sees them (walls, kerbs and
// parked cars as boxes, cones as circles; each moving car's lane, from its clip under
// ASSETS/animations, as a place to cross but not to linger, the driver waiting for the car
// itself), its goals (each checkpoint in route order, then the bay pose), and the
// plan turned into the legs the waypoint driver follows.
#include <filesystem>
#include <vector>

#include "levelplay/level_map.hpp"
#include "planner/hybrid_astar.hpp"
#include "planner/plan.hpp"
#include "vehicle/car_dimensions.hpp"

namespace bayline::levelplay {

[[nodiscard]] planner::Obstacles obstaclesOf(const LevelMap& map, const std::filesystem::path& assetDir);
// The checkpoints' poses in route order, then the bay's, lined up straight into it the way
// the bay is meant to be entered; the route is data of the level.
[[nodiscard]] std::vector<planner::Goal> goalsOf(const LevelMap& map);
// The planner's view of a car: its own footprint, axles and steering lock.
[[nodiscard]] planner::CarShape plannedShapeOf(const vehicle::CarDimensions& car);

// A plan for `car` (the planner's stand-in car unless given) from `start` (the map's start
// unless given) through the map's goals; on a map with a trailer, coupling it first and
// towing it from there (towing_route.hpp).
[[nodiscard]] planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir,
                                      const planner::CarPose& start, const planner::CarShape& car = {});
[[nodiscard]] planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir);
[[nodiscard]] planner::Plan planLevel(const LevelMap& map, const std::filesystem::path& assetDir,
                                      const planner::CarShape& car);

// The plan as legs of waypoints. With `rollThrough` the last leg goes on past the bay's
// centre, so the car rolls into the bay at parking speed and the bay stops it; without,
// the last waypoint is the goal, for a driver that holds the car there.
[[nodiscard]] std::vector<SolutionLeg> legsOf(const planner::Plan& plan, bool rollThrough);

// The route a level is driven and measured on: its authored solution where the map keeps
// one (a designer's override; no shipped level keeps one), else the planner's path from
// its start; no legs when there is neither.
[[nodiscard]] std::vector<SolutionLeg> routeOf(const LevelMap& map, const std::filesystem::path& assetDir, bool rollThrough);

}  // namespace bayline::levelplay
