/*
 * Queues a joint with the physics world when enabled and removes it when disabled; it counts as
 * connected only while its record holds a constraint.
 */
#include "platform/physics/configurable_joint.hpp"

#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

void ConfigurableJoint::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->impl_->enqueue(*this);
}

void ConfigurableJoint::onDisable() {
    if (rec_) rec_->impl->removeJoint(*this);
}

bool ConfigurableJoint::isConnected() const { return rec_ && rec_->constraint; }

}  // namespace bayline::physics
