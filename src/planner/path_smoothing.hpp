#pragma once
// Smoothing of a planned path: the search's moves switch their steering at once, which a
// driver cannot follow; easing the corners of each stretch, where the result still keeps
// to the car's curvature limit and clear of every obstacle, leaves a path it can.
#include <vector>

#include "planner/car_shape.hpp"
#include "planner/obstacles.hpp"
#include "planner/pose.hpp"

namespace bayline::planner {

// A rear-axle pose along a path and the direction it was driven in to get there.
struct PathSample {
    Pose pose;
    bool reverse = false;
};

struct RawStretch {
    bool reverse = false;
    std::vector<Pose> poses;   // the first is where the last stretch ended
};

// The samples cut where the direction changes.
[[nodiscard]] std::vector<RawStretch> splitByDirection(const std::vector<PathSample>& samples);

// Smooths the stretch in place; leaves it as it was when the smoothed one would bend too
// sharply or come too near an obstacle. The ends and their headings stay.
void smoothStretch(std::vector<Pose>& poses, bool reverse, const Obstacles& obstacles, const CarShape& car);

}  // namespace bayline::planner
