#pragma once
// Poses on the ground plane as the planner works with them. Positions are the maps'
// metres [x, z]; the angle `theta` is the mathematician's, counter-clockwise from +x, so
// that the car's left turns raise it. A map heading (degrees, 0 facing +z, 90 facing +x,
// right turns raising it) converts with toTheta / toHeadingDeg.
#include <cmath>

#include <glm/glm.hpp>

namespace bayline::planner {

inline constexpr float kPi = 3.14159265358979f;

struct Pose {
    glm::vec2 at{0.0f};
    float theta = 0.0f;   // radians, counter-clockwise from +x
};

[[nodiscard]] inline glm::vec2 directionOf(float theta) { return {std::cos(theta), std::sin(theta)}; }
[[nodiscard]] inline float toTheta(float headingDeg) { return kPi * 0.5f - headingDeg * kPi / 180.0f; }
[[nodiscard]] inline float toHeadingDeg(float theta) {
    const float deg = 90.0f - theta * 180.0f / kPi;
    return deg - 360.0f * std::floor(deg / 360.0f);   // 0 .. 360
}
// The angle brought into (-pi, pi].
[[nodiscard]] inline float wrapAngle(float a) { return std::remainder(a, 2.0f * kPi); }

// The pose reached after driving `distance` (negative: in reverse) on a circle of signed
// curvature `curvature` (1/m, positive turning left), from the reference point `from`.
[[nodiscard]] inline Pose advance(const Pose& from, float curvature, float distance) {
    if (std::abs(curvature) < 1e-6f) return {from.at + directionOf(from.theta) * distance, from.theta};
    const float theta = from.theta + curvature * distance;
    const glm::vec2 delta{(std::sin(theta) - std::sin(from.theta)) / curvature,
                          (std::cos(from.theta) - std::cos(theta)) / curvature};
    return {from.at + delta, theta};
}

}  // namespace bayline::planner
