/*
 * Sets up the trailer's body at start, then moves the wheel models and drives the coupled wheels
 * each frame. SetActive flips the flag that update reads and passes the same state to the light
 * and the joint.
 */
#include "trailer/trailer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/wheel_models.hpp"

namespace bayline::trailer {

void Trailer::start() {
    if (!Wheel_Colliders.empty()) {
        if (physics::WheelCollider* w = Wheel_Colliders[0].get()) {
            // The body is looked up from the first wheel through its parents, so an empty wheel
            // list leaves the centre of mass untouched.
            if (auto* body = w->gameObject().getComponentInParent<physics::Rigidbody>()) body->setCenterOfMass(centerOfMass);
        }
    }
    rigid.reset(gameObject().getComponent<physics::Rigidbody>());
    if (physics::Rigidbody* r = rigid.get()) r->interpolation = physics::RigidbodyInterpolation::Interpolate;
}

void Trailer::update() {
    // Runs before the coupling check, so a parked trailer's wheels are placed too.
    vehicle::placeWheelModels(Wheel_Colliders, Wheel_Transforms);
    if (!isActive) return;
    for (const auto& ref : Wheel_Colliders) {
        if (physics::WheelCollider* w = ref.get()) w->motorTorque = w->isGrounded ? kCoupledWheelTorque : 0.0f;
    }
}

void Trailer::SetActive(bool state) {
    isActive = state;
    if (auto* flash = gameObject().getComponent<vehicle::FlashLight>()) flash->isActive = state;
    if (auto* joint = gameObject().getComponent<physics::ConfigurableJoint>()) joint->enableCollision = state;
}

}  // namespace bayline::trailer
