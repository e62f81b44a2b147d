#pragma once
// Trailer: on the trailer's root object, beside its rigid body, its joint and its own
// FlashLight. Every frame the wheel models follow their wheel colliders; once coupled the
// wheels are kept turning with a small motor torque while they touch the ground, so the
// trailer rolls freely behind the car instead of dragging on its rolling resistance.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::physics {
class Rigidbody;
class WheelCollider;
}  // namespace bayline::physics

namespace bayline::trailer {

class Trailer final : public Component {
public:
    std::vector<Ref<physics::WheelCollider>> Wheel_Colliders;
    std::vector<Ref<GameObject>> Wheel_Transforms;   // wheel models, in the colliders' order
    Ref<physics::Rigidbody> rigid;                   // found at start
    glm::vec3 centerOfMass{0.0f};
    bool isActive = false;                           // coupled: the wheels are driven

    static constexpr float kCoupledWheelTorque = 0.5f;   // N·m on each grounded wheel

    void start() override;
    void update() override;

    // Coupled or not: the trailer's indicators follow, and the joined bodies collide with
    // each other exactly while coupled.
    void SetActive(bool state);
};

}  // namespace bayline::trailer
