/*
 * Gathers what game code asks of a body between physics steps and answers questions about its
 * state. Forces, torques and move targets only change pending fields here, so nothing moves until
 * a step takes them up. Pose queries read the Bullet body once there is one and fall back to the
 * transform before that.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->impl_->enqueue(*this);
}

void Rigidbody::onDisable() {
    if (rec_) rec_->impl->removeBody(*this);
}

void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (rec_ && rec_->body) return fromBt(rec_->body->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        // Mass is read at the time of the call, so changing it later leaves the queued force as it
        // is: 2 m/s² at 1000 kg adds 2000 N.
        case ForceMode::Acceleration: pendingForce_ += force * mass; break;
        case ForceMode::Impulse: pendingImpulse_ += force; break;
        case ForceMode::VelocityChange: pendingImpulse_ += force * mass; break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    // Acceleration and velocity-change modes ignore the inertia only approximately: they
    // scale by the mass, as for linear forces.
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingTorque_ += torque * mass; break;
        case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
        case ForceMode::VelocityChange: pendingAngularImpulse_ += torque * mass; break;
    }
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    addForce(force, mode);
    // The force goes unscaled into both calls, so mass enters each only once. 10 N along +y, 2 m
    // along +x from the centre of mass, gives 20 N·m about +z.
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

glm::vec3 Rigidbody::getPointVelocity(const glm::vec3& worldPoint) const {
    return velocity + glm::cross(angularVelocity, worldPoint - worldCenterOfMass());
}

glm::vec3 Rigidbody::position() const {
    // Bullet places a body's origin at its centre of mass, so the object's own origin has to come
    // from objectFrame.
    if (rec_ && rec_->body) return fromBt(rec_->impl->objectFrame(*rec_).getOrigin());
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (rec_ && rec_->body) return glm::normalize(fromBt(rec_->impl->objectFrame(*rec_).getRotation()));
    return transform().rotation();
}

void Rigidbody::movePosition(const glm::vec3& worldPosition) {
    // A second call before the step replaces the target, whereas forces add up.
    movePositionSet_ = true;
    moveTargetPosition_ = worldPosition;
}

void Rigidbody::moveRotation(const glm::quat& worldRotation) {
    moveRotationSet_ = true;
    moveTargetRotation_ = worldRotation;
}

bool Rigidbody::isSleeping() const {
    return rec_ && rec_->body && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    wakeRequested_ = true;
    if (rec_ && rec_->body) rec_->body->activate(true);
}

}  // namespace bayline::physics
