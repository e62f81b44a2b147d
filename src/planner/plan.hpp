#pragma once
// What the planner answers: the car's path as stretches driven in one gear, or no path
// with the reason, and the checks a path must pass against the car and the obstacles.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "planner/car_shape.hpp"
#include "planner/obstacles.hpp"
#include "planner/pose.hpp"

namespace bayline::planner {

// A pose of the car's centre, in the maps' terms (heading in degrees, 0 facing +z).
struct CarPose {
    glm::vec2 at{0.0f};
    float headingDeg = 0.0f;
};

struct Stretch {
    bool reverse = false;
    std::vector<CarPose> poses;   // in driving order; each stretch begins where the last ended
    std::vector<float> trailerHeadingsDeg{};   // with a trailer in tow, its heading at each pose; else empty
};

struct Plan {
    bool found = false;
    std::string reason;           // why there is no path; empty when found
    std::vector<Stretch> stretches;
    float length = 0.0f;          // metres driven
    int reversals = 0;            // changes of direction
    int nodesExpanded = 0;        // search effort
};

[[nodiscard]] Box footprintAt(const CarShape& car, const CarPose& pose);
[[nodiscard]] Box footprintAt(const CarShape& car, const Pose& rearAxle);
[[nodiscard]] Pose rearAxleOf(const CarShape& car, const CarPose& pose);
[[nodiscard]] CarPose carPoseOf(const CarShape& car, const Pose& rearAxle);

// The sharpest bend of the rear axle's path along a plan, 1/m, measured between
// neighbouring poses (a change of direction is a stop, not a bend).
[[nodiscard]] float sharpestBend(const CarShape& car, const Plan& plan);
// The footprint's smallest distance to any obstacle along a plan.
[[nodiscard]] float smallestClearance(const CarShape& car, const Obstacles& obstacles, const Plan& plan);

// How a plan meets the moving cars' lanes: the metres it drives with the footprint in one
// (and of those in reverse), how far off square it crosses one at worst (the sine of the
// angle between the car and the square crossing; 0 square-on, 1 along the lane), and the
// changes of direction it makes in one.
struct LaneUse {
    float metres = 0.0f;
    float reverseMetres = 0.0f;
    float worstSkew = 0.0f;
    int stops = 0;
};
[[nodiscard]] LaneUse laneUse(const CarShape& car, const Obstacles& obstacles, const Plan& plan);

}  // namespace bayline::planner
