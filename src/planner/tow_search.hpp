#pragma once
// Planning with a trailer in tow: the parking planner's hybrid A* search for a car that
// pulls a trailer. Each node also holds the trailer's heading, which follows the car's
// motion (trailer_shape.hpp), and the grid of the search has the hitch angle as a fourth
// axis. Every move and every Reeds-Shepp shot keeps the trailer's body and drawbar, as the
// car's footprint, clear of the obstacles, and the hitch angle within the jackknife limit.
// Plans tow forward only unless told they may back the trailer. The last goal is reached
// with the trailer lined up behind the car (within the trailer's goal hitch angle); the
// ones before it (checkpoints) with whatever angle the limit allows.
#include <vector>

#include "planner/hybrid_astar.hpp"
#include "planner/trailer_shape.hpp"

namespace bayline::planner {

struct TowSettings {
    PlannerSettings planner;
    TrailerShape trailer;
    bool reverse = false;           // plans may back the trailer
    float reverseCost = 4.0f;       // a metre backing the trailer costs this many forward
    float hitchCellDeg = 10.0f;     // the search's grid of hitch angles
};

// A plan from the car at `start` with the trailer coupled behind it, heading
// `trailerHeadingDeg` (a map heading), through each of `goals` in turn. Each stretch holds
// the trailer's heading at each of its poses.
[[nodiscard]] Plan planTow(const Obstacles& obstacles, const CarPose& start, float trailerHeadingDeg,
                           const std::vector<Goal>& goals, const TowSettings& settings = {});

// The trailer's body and drawbar along a towing plan: their smallest distance to any
// obstacle, and the largest hitch angle (degrees).
[[nodiscard]] float smallestTrailerClearance(const CarShape& car, const TrailerShape& trailer, const Obstacles& obstacles,
                                             const Plan& plan);
[[nodiscard]] float largestHitchDeg(const CarShape& car, const Plan& plan);

}  // namespace bayline::planner
