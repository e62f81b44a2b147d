/*
 * Stateless easing and rotation helpers that settle awkward input, such as oversized steps,
 * wrapped angles and zero directions, before computing with it.
 */
#include "cameras/camera_math.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.hpp"

namespace bayline::cameras {

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference is -340, which becomes +20, so half way gives 360. The result
    // is not wrapped back to 0.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    else if (delta < -180.0f) delta += 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    // Written as a negated test so that a NaN length also gives the identity.
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    // Looking straight along `up`: any right angle to forward will do.
    if (glm::length(right) < 1e-6f) right = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    // The cross product shrinks as forward nears up, so it needs normalizing before it can serve
    // as an axis.
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat yawRotation(float yawDeg) { return quatFromEuler({0.0f, yawDeg, 0.0f}); }

float clampAngle(float angle, float min, float max) {
    // With limits of -60 and 60, an angle of 370 becomes 10 and is kept; without this step it
    // would be clamped to 60.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // Written out rather than std::clamp, which has no answer for min > max.
    return std::max(min, std::min(angle, max));
}

}  // namespace bayline::cameras
