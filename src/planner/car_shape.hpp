#pragma once
// The car as the planner sees it: a rectangle with its rear axle as the reference point,
// and the tightest circle it is planned to turn on.
#include <cmath>

#include <glm/glm.hpp>

#include "planner/pose.hpp"

namespace bayline::planner {

struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float wheelBase = 2.7f;
    float rearAxleBehindCentre = 1.35f;   // the car template's axles sit 1.35 m either side of its centre
    float maxSteerDeg = 43.0f;            // the front wheels' lock
    // Plans turn no tighter than this share of the lock, so that the driver following them
    // keeps some steering for its corrections.
    float steerShare = 0.92f;
    float margin = 0.15f;                 // metres the footprint keeps from every obstacle

    // Signed-curvature limit of a planned path, 1/m, for the rear axle.
    [[nodiscard]] float maxCurvature() const {
        return std::tan(maxSteerDeg * steerShare * kPi / 180.0f) / wheelBase;
    }
    [[nodiscard]] glm::vec2 centreOf(const Pose& rearAxle) const {
        return rearAxle.at + directionOf(rearAxle.theta) * rearAxleBehindCentre;
    }
    [[nodiscard]] Pose rearAxleOf(glm::vec2 centre, float theta) const {
        return {centre - directionOf(theta) * rearAxleBehindCentre, theta};
    }
};

}  // namespace bayline::planner
