#pragma once
// A trailer as the planner sees it: coupled at a hitch behind the car's rear axle, its
// axle trailing the hitch on the drawbar, its body a rectangle behind the hitch. The
// trailer's heading follows from the car's motion alone: its axle is pulled (or pushed)
// along the line to the hitch and never slides sideways.
#include <array>

#include "planner/obstacles.hpp"
#include "planner/pose.hpp"

namespace bayline::planner {

struct TrailerShape {
    float hitchBehindRearAxle = 1.4f;   // metres, along the car
    float hitchToAxle = 3.25f;          // the drawbar's length to the trailer's axle
    float bodyFront = 1.8f;             // metres behind the hitch where the body begins
    float bodyRear = 4.4f;              // and where it ends
    float width = 1.7f;
    float drawbarWidth = 0.14f;
    // The hitch angle plans keep within, well short of the coupling's own stop, so that a
    // driver who strays from the path still has room before the trailer jackknifes.
    float maxHitchDeg = 50.0f;
    // The hitch angle within which the trailer counts as lined up behind the car at the end.
    float goalHitchDeg = 12.0f;
};

// The car's rear axle and the trailer's heading (radians, as the car's).
struct TowPose {
    Pose car;
    float trailer = 0.0f;
};

[[nodiscard]] glm::vec2 hitchOf(const TrailerShape& trailer, const Pose& car);
// The car's heading less the trailer's, in (-pi, pi]: 0 lined up, positive the car turned left.
[[nodiscard]] float hitchAngle(const TowPose& pose);
// The trailer's body and drawbar.
[[nodiscard]] std::array<Box, 2> trailerFootprints(const TrailerShape& trailer, const TowPose& pose);
// The trailer's heading once the car has moved from `from` to `to` (a short step).
[[nodiscard]] float trailerAfter(const TrailerShape& trailer, const TowPose& from, const Pose& to);

}  // namespace bayline::planner
