#pragma once
// Plans for a level with a trailer to tow. The route is "couple first": the car lines up in
// front of the trailer, facing the way the trailer faces, and backs the last stretch
// straight onto its hitch (the trailer, standing where the map puts it, is an obstacle until
// then); from there the plan tows the trailer (planner/tow_search.hpp) through the
// checkpoints into the bay, forward where it can, backing the trailer only where the bay
// asks for it and no forward way is found.
#include <filesystem>
#include <optional>
#include <vector>

#include "levelplay/level_map.hpp"
#include "planner/hybrid_astar.hpp"
#include "planner/plan.hpp"
#include "planner/tow_search.hpp"

namespace bayline::levelplay {

// The map trailer's coupling to `car`: the hitch's place behind the car once coupled.
[[nodiscard]] planner::TrailerShape trailerShapeOf(const planner::CarShape& car);
// Where the car stands, coupled: its coupling trigger over the trailer's hitch.
[[nodiscard]] planner::CarPose couplingPose(const MapPose& trailer, const planner::CarShape& car);

// The obstacles with the map's trailer standing where the map puts it, before it is coupled
// (the same obstacles on a map without one).
[[nodiscard]] planner::Obstacles withStandingTrailer(const LevelMap& map, const planner::Obstacles& obstacles);

// A plan from `start` for a trailer map: coupling first, then towing through `towGoals`
// (the map's checkpoints and bay unless given).
[[nodiscard]] planner::Plan planCoupleAndTow(const LevelMap& map, const std::filesystem::path& assetDir,
                                             const planner::CarPose& start, const planner::CarShape& car);
// A plan for the car with the trailer coupled already, its heading `trailerHeadingDeg`,
// through `goals`.
[[nodiscard]] planner::Plan planTowing(const LevelMap& map, const std::filesystem::path& assetDir, const planner::CarPose& start,
                                       float trailerHeadingDeg, const std::vector<planner::Goal>& goals,
                                       const planner::CarShape& car);

}  // namespace bayline::levelplay
