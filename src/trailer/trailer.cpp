#include "trailer/trailer.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle/flash_light.hpp"

namespace bayline::trailer {

void Trailer::start() {
    if (!Wheel_Colliders.empty()) {
        if (physics::WheelCollider* w = Wheel_Colliders[0].get()) {
            if (auto* body = w->gameObject().getComponentInParent<physics::Rigidbody>()) body->centerOfMass = centerOfMass;
        }
    }
    rigid.reset(gameObject().getComponent<physics::Rigidbody>());
    if (physics::Rigidbody* r = rigid.get()) r->interpolation = physics::RigidbodyInterpolation::Interpolate;
}

void Trailer::update() {
    for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i) {
        physics::WheelCollider* w = Wheel_Colliders[i].get();
        GameObject* model = i < Wheel_Transforms.size() ? Wheel_Transforms[i].get() : nullptr;
        if (!w || !model) continue;
        glm::vec3 position;
        glm::quat rotation;
        w->GetWorldPose(position, rotation);
        model->transform().setPosition(position);
        model->transform().setRotation(rotation);
    }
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
