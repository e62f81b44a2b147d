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
// the first shot clear of every obstacle ends the search (gentle curves before the
// tightest, room to spare before the bare margin). The path found is smoothed,
// stretch by stretch, where the smoothed path still keeps to the car's limits and clear of
// the obstacles.
//
// Every footprint along the way, the car's rectangle grown by its margin, must stay clear
// of the obstacles and inside the area; where there is room, paths keep more than that.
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
    float directionChangeCost = 12.0f;
    float steerCost = 0.2f;        // per metre at full steer
    float steerChangeCost = 0.3f;
    float heuristicWeight = 1.2f;  // above 1 trades the shortest path for a quicker search
    // Where the lot allows, paths keep this much room (metres) from the obstacles, so that
    // a driver who strays a little from the path still clears them: a metre driven with less
    // room costs tightCost more, and a shot to the goal with this room is taken before one
    // with only the car's margin.
    float roomyMargin = 0.6f;
    float tightCost = 2.0f;
    // Moving cars' lanes are crossed square-on and in one go, as the gaps between a moving
    // car's passes allow: a metre in a lane costs laneCost more, laneAlongCost more for the
    // share of it that runs along the lane and laneReverseCost more in reverse, a metre at
    // full steer in it or within laneRunOut of it laneSteerCost more (a straight crossing,
    // with no bend just before or after it to slow the car, is the quickest), and a change
    // of direction in a lane laneStopCost. A shot to the goal neither stops nor reverses in a
    // lane, nor crosses one more than laneSkewDeg off square, and no leg is lined up in one,
    // unless no path keeps to that.
    float laneCost = 3.0f;
    float laneAlongCost = 10.0f;
    float laneSteerCost = 6.0f;
    float laneRunOut = 3.0f;
    float laneReverseCost = 8.0f;
    float laneStopCost = 200.0f;
    float laneSkewDeg = 25.0f;
    int maxNodes = 60000;
};

// A pose to reach. With straightIn, the path's last metres run straight into it (forward,
// or in reverse with reverseIn) where the lot allows, as a driver lines up before a bay:
// a car that arrives straight sits square in it.
struct Goal {
    Goal(CarPose p, float straight = 0.0f, bool reverse = false) : pose(p), straightIn(straight), reverseIn(reverse) {}
    CarPose pose;
    float straightIn = 0.0f;   // metres
    bool reverseIn = false;
};

// Plans from `start` through each of `goals` in turn (the car passes the ones before the
// last, as through checkpoints, and stops at the last one).
[[nodiscard]] Plan planPath(const Obstacles& obstacles, const CarPose& start, const std::vector<Goal>& goals,
                            const PlannerSettings& settings = {});

}  // namespace bayline::planner
