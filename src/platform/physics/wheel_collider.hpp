#pragma once
// WheelCollider: a wheel on ray-cast suspension under the nearest rigid body above it.
//
// The wheel's object is the suspension's top: the wheel hangs along the object's -y up to
// suspensionDistance below it (plus center), rolls about the object's x axis and steers
// about its y axis by steerAngle. Each physics step one Bullet ray test along the
// suspension (the car's own colliders and all triggers excluded) finds the ground; the
// spring holds the wheel at targetPosition of its travel under its share of the body's
// weight (sprungMass), and the tyre forces are solved together for all wheels of a body:
//  - motorTorque T drives the contact patch with T / radius newtons;
//  - brakeTorque B resists rolling with up to B / radius newtons, and holds a standing car
//    (a braked car on a slope does not creep); both act at once on one wheel. The brake's
//    reaction reaches the body level with its centre of mass (full anti-dive), so braking
//    does not pitch the body and a car braked to a stop does not rock back on its springs;
//  - the spring's force reaches the body along the ground's normal at the contact;
//  - sideways the tyre resists slip like a slip curve whose slope is
//    sidewaysFriction.extremumValue / extremumSlip per unit of slip (lateral over rolling
//    speed), so a standing car holds sideways and a rolling one turns with a slip angle;
//  - the sum stays inside the friction ellipse of forwardFriction and sidewaysFriction
//    (extremumValue * stiffness times the wheel's load).
// Wheels roll with the ground (no wheel spin); in the air they spin up under motor torque.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/physics/physics_world.hpp"

namespace bayline::physics {

namespace detail {
struct WheelRec;
}

class Rigidbody;
class Collider;

// Suspension spring: force spring * (displacement from the target position) plus
// damper * (compression speed), on top of the wheel's share of the weight.
struct JointSpring {
    float spring = 35000.0f;        // N/m
    float damper = 4500.0f;         // N·s/m
    float targetPosition = 0.5f;    // rest point of the travel: 0 fully compressed, 1 fully extended

    static void describeFields(FieldListOf<JointSpring> auto& f) {
        f.field("spring", &JointSpring::spring)
            .field("damper", &JointSpring::damper)
            .field("targetPosition", &JointSpring::targetPosition);
    }
};

// Tyre grip. extremumValue * stiffness is the friction coefficient at the peak, reached at
// extremumSlip; the asymptote values are kept for scene data and not used by this model.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    static void describeFields(FieldListOf<WheelFrictionCurve> auto& f) {
        f.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .field("extremumValue", &WheelFrictionCurve::extremumValue)
            .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float force = 0.0f;           // suspension force, N
    float forwardSlip = 0.0f;     // m/s along the tyre (contact speed left after the solve)
    float sidewaysSlip = 0.0f;    // m/s across the tyre
    Ref<Collider> collider;
};

class WheelCollider final : public Component {
public:
    float mass = 20.0f;               // kg; only the spin in the air uses it
    float radius = 0.5f;              // m
    float wheelDampingRate = 0.25f;   // N·m·s of spin damping in the air
    float suspensionDistance = 0.3f;  // m of travel
    float forceAppPointDistance = 0.0f;   // m above the contact point where motor and sideways forces act
    glm::vec3 center{0.0f};           // suspension top in the object's local space
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Written by the game.
    float motorTorque = 0.0f;   // N·m, positive forward
    float brakeTorque = 0.0f;   // N·m, >= 0
    float steerAngle = 0.0f;    // degrees about the object's y axis, positive to the right

    // Written by the world after each step.
    float rpm = 0.0f;
    bool isGrounded = false;
    float sprungMass = 0.0f;    // kg of the body this wheel carries at rest

    void onEnable() override;
    void onDisable() override;

    // The wheel centre and rotation (steer and spin included) as it should be drawn now:
    // follows the interpolated body and suspension.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    // The ground under the wheel after the last step; false in the air.
    bool GetGroundHit(WheelHit& hit) const;
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

private:
    friend struct PhysicsWorld::Impl;
    detail::WheelRec* rec_ = nullptr;
};

}  // namespace bayline::physics
