#include "levelplay/towed_trailer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kLookAhead = 4.0f;     // metres along the path from the trailer's axle
constexpr float kHitchGain = 2.5f;     // steer per radian of hitch-angle error
constexpr float kMaxHitchRad = 0.6f;   // the hitch angle asked for at most

glm::vec2 ground(const glm::vec3& v) { return {v.x, v.z}; }

// Signed angle from a to b, positive turning right (clockwise seen from above, as headings rise).
float signedAngle(glm::vec2 a, glm::vec2 b) { return std::atan2(a.y * b.x - a.x * b.y, glm::dot(a, b)); }

}  // namespace

std::optional<TowedTrailer> towedTrailer(const GameObject& car) {
    const auto* carBody = car.getComponent<physics::Rigidbody>();
    if (!carBody) return std::nullopt;
    for (const auto& child : car.children()) {
        const auto* joint = child->getComponent<physics::ConfigurableJoint>();
        if (!joint || joint->connectedBody.get() != carBody) continue;
        const Transform& t = child->transform();
        TowedTrailer trailer;
        trailer.forward = glm::normalize(ground(t.forward()));
        glm::vec2 axle(0.0f);
        int wheels = 0;
        for (const auto* w : child->getComponentsInChildren<physics::WheelCollider>()) {
            axle += ground(w->transform().position());
            ++wheels;
        }
        trailer.axle = wheels ? axle / static_cast<float>(wheels) : ground(t.position());
        const glm::vec2 hitch = ground(t.position() + t.rotation() * joint->anchor);
        trailer.hitchToAxle = std::max(glm::length(hitch - trailer.axle), 0.5f);
        return trailer;
    }
    return std::nullopt;
}

float trailerReverseSteer(glm::vec2 carForward, const TowedTrailer& trailer, const std::function<float(glm::vec2)>& along,
                          const std::function<glm::vec2(float)>& pathAt, float maxSteerDeg) {
    const glm::vec2 back = -trailer.forward;   // the way the trailer travels
    const glm::vec2 target = pathAt(along(trailer.axle) + kLookAhead);
    const glm::vec2 toTarget = target - trailer.axle;
    const float alpha = glm::length(toTarget) > 1e-3f ? signedAngle(back, toTarget) : 0.0f;
    // Pure pursuit for the trailer: the curvature that reaches the target, which a hitch bent
    // the other way makes while backing.
    const float wantedHitch =
        std::clamp(-std::atan(2.0f * trailer.hitchToAxle * std::sin(alpha) / kLookAhead), -kMaxHitchRad, kMaxHitchRad);
    const float hitch = signedAngle(trailer.forward, carForward);
    const float steerRad = kHitchGain * (hitch - wantedHitch);
    return std::clamp(steerRad * 57.29578f / maxSteerDeg, -1.0f, 1.0f);
}

}  // namespace bayline::levelplay
