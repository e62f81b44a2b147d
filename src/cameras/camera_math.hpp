#pragma once
// Easing and orientation helpers shared by the cameras. Angles are degrees; rotations use
// the engine's left-handed axes (forward +z, up +y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bayline::cameras {

// a + (b - a) * t with t clamped to 0..1, so a large frame time never overshoots.
[[nodiscard]] float lerpClamped(float a, float b, float t);
[[nodiscard]] glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t);
// Spherical easing with t clamped to 0..1.
[[nodiscard]] glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t);
// Eases angle a towards b along the shorter arc (angles wrap at 360), t clamped to 0..1.
[[nodiscard]] float lerpAngle(float a, float b, float t);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
[[nodiscard]] glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// A rotation of `yawDeg` about the vertical axis.
[[nodiscard]] glm::quat yawRotation(float yawDeg);
// Brings an angle within one turn (adding or subtracting 360 once), then clamps it.
[[nodiscard]] float clampAngle(float angle, float min, float max);

}  // namespace bayline::cameras
