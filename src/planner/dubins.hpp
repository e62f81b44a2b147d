#pragma once
// Forward-only shots: the curve-straight-curve paths of a car that drives only forward and
// turns no tighter than a radius, between two poses with nothing in the way. Unlike the
// Reeds-Shepp words they may turn further than half a circle, as a car towing a trailer
// must when it cannot back up.
#include <vector>

#include "planner/pose.hpp"
#include "planner/reeds_shepp.hpp"

namespace bayline::planner {

// Every forward curve-straight-curve shot from `from` to `to` on circles of `radius`, shortest first.
[[nodiscard]] std::vector<Shot> forwardShots(const Pose& from, const Pose& to, float radius);

}  // namespace bayline::planner
