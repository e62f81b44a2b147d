#pragma once
// The parking planner: a hybrid A* search over the car's position and heading.
//
// From a pose it tries short arcs forward and in reverse at five steering settings up to
// the car's planned curvature limit, keeping the cheapest way into each cell of position
// and heading. A way costs its length, more in reverse, plus a penalty for each change of
// direction and for steering. The search is led by the larger of two distances to the
// goal: the Reeds-Shepp length with nothing in the way, and the length of the shortest
// way through the lot for a point that keeps clear of the obstacles (a grid search from
// the goal, done once per plan). Near the goal it tries Reeds-Shepp shots straight to it;
// the first shot clear of every obstacle ends the search. The path found is smoothed,
// stretch by stretch, where the smoothed path still keeps to the car's limits and clear of
// the obstacles.
//
// Every footprint along the way, the car's rectangle grown by its margin, must stay clear
// of the obstacles and inside the area.
#include <vector>

#include "planner/car_shape.hpp"
#include "planner/obstacles.hpp"
#include "planner/plan.hpp"

namespace bayline::planner {

struct PlannerSettings {
    CarShape car;
    float cell = 0.5f;             // metres, the search's grid of positions
    int headingCells = 72;         // the search's grid of headings (5 degrees)
    float arcLength = 1.1f;        // metres of one move
    float sampleStep = 0.2f;       // metres between the footprints checked along a move
    float reverseCost = 1.5f;      // a metre in reverse costs this many forward
    float directionChangeCost = 5.0f;
    float steerCost = 0.2f;        // per metre at full steer
    float steerChangeCost = 0.3f;
    float heuristicWeight = 1.2f;  // above 1 trades the shortest path for a quicker search
    int maxNodes = 60000;
};

// Plans from `start` through each of `goals` in turn (the car passes the ones before the
// last, as through checkpoints, and stops at the last one).
[[nodiscard]] Plan planPath(const Obstacles& obstacles, const CarPose& start, const std::vector<CarPose>& goals,
                            const PlannerSettings& settings = {});

}  // namespace bayline::planner
