// Configurable joints: a Bullet 6-dof spring constraint rebuilt whenever its bodies or
// settings change, and removed (its component destroyed) when it breaks.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::dropJointsOf(BodyRec& rec) {
    // A constraint refers to the Bullet bodies on both ends, so it has to leave the world before
    // either body is freed. The record stays, and its empty constraint makes syncJoints try to
    // rebuild it at the next sync.
    for (auto& j : joints) {
        if (j->own != &rec && j->other != &rec) continue;
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->own = nullptr;
        j->other = nullptr;
        j->settingsHash = 0;
    }
}

std::size_t PhysicsWorld::Impl::jointSettingsHash(const ConfigurableJoint& j) const {
    std::size_t h = std::hash<const void*>{}(j.connectedBody.get());
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Each byte is folded in by xor and then multiplied, so the same values in a different
        // order give a different hash.
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto mixf = [&](float f) { mix(&f, sizeof f); };
    auto mixv = [&](const glm::vec3& v) { mixf(v.x), mixf(v.y), mixf(v.z); };
    mixv(j.anchor);
    // An automatic anchor is an output that rebuildJoint writes itself, so it is left out and that
    // write cannot make the joint look changed.
    if (!j.autoConfigureConnectedAnchor) mixv(j.connectedAnchor);
    mixv(j.axis);
    mixv(j.secondaryAxis);
    // Enums and flags are widened to int, so the array has no padding bytes that could disturb the
    // hash.
    const int motions[] = {static_cast<int>(j.xMotion), static_cast<int>(j.yMotion), static_cast<int>(j.zMotion),
                           static_cast<int>(j.angularXMotion), static_cast<int>(j.angularYMotion),
                           static_cast<int>(j.angularZMotion), j.autoConfigureConnectedAnchor ? 1 : 0,
                           j.enableCollision ? 1 : 0};
    mix(motions, sizeof motions);
    for (float f : {j.linearLimit.limit, j.lowAngularXLimit.limit, j.highAngularXLimit.limit, j.angularYLimit.limit,
                    j.angularZLimit.limit, j.linearLimitSpring.spring, j.linearLimitSpring.damper,
                    j.angularXLimitSpring.spring, j.angularXLimitSpring.damper, j.angularYZLimitSpring.spring,
                    j.angularYZLimitSpring.damper, j.breakForce, j.breakTorque})
        mixf(f);
    return h | 1u;   // never 0: 0 means "not built"
}

void PhysicsWorld::Impl::rebuildJoint(JointRec& jr) {
    if (jr.constraint) {
        world->removeConstraint(jr.constraint.get());
        jr.constraint.reset();
    }
    ConfigurableJoint& j = *jr.comp;
    jr.own = nullptr;
    jr.other = nullptr;
    jr.settingsHash = 0;
    Rigidbody* ownRb = j.gameObject().getComponent<Rigidbody>();
    BodyRec* own = ownRb ? ownRb->rec_ : nullptr;
    Rigidbody* otherRb = j.connectedBody.get();
    BodyRec* other = otherRb ? otherRb->rec_ : nullptr;
    // A joint whose connectedBody is set but not yet built must wait, as going on would tie it to
    // the world instead. With the constraint left empty, syncJoints sees it as stale again.
    if (!own || !own->body || (otherRb && (!other || !other->body)) || own == other) return;   // retried next step

    const Transform& t = j.gameObject().transform();
    // Anchors and axes are given in the object's frame, while Bullet wants them relative to the
    // body's centre of mass. The joint is therefore placed in world space first and then brought
    // into each body's own frame.
    const btTransform objFrame = objectFrame(*own);
    const glm::vec3 scale = t.lossyScale();
    const btVector3 anchorWorld = objFrame * toBt(j.anchor * scale);
    glm::vec3 x = glm::length(j.axis) > 1e-6f ? glm::normalize(j.axis) : glm::vec3(1, 0, 0);
    // Removing the part along x makes the second axis perpendicular. If nothing is left, a world
    // axis not close to x takes its place: x = (1, 0, 0) falls back to (0, 1, 0), and x = (0, 1,
    // 0) to (0, 0, 1).
    glm::vec3 y = j.secondaryAxis - x * glm::dot(x, j.secondaryAxis);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(0, 0, 1) - x * x.z;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    // Bullet takes the matrix row by row, so the three joint axes end up as its columns.
    const btMatrix3x3 localBasis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform jointWorld(objFrame.getBasis() * localBasis, anchorWorld);
    const btTransform frameInA = own->body->getWorldTransform().inverse() * jointWorld;
    btTransform frameInB;
    if (other) {
        const btTransform otherObj = objectFrame(*other);
        const glm::vec3 otherScale = other->gameObject->transform().lossyScale();
        if (j.autoConfigureConnectedAnchor) {
            // Both frames come from the same world pose, so the joint starts with no error and the
            // current placement becomes its rest pose.
            frameInB = other->body->getWorldTransform().inverse() * jointWorld;
            const btVector3 local = otherObj.inverse() * anchorWorld;
            // The anchor is written back in the connected object's unscaled units. The floor on
            // the scale avoids a division by zero on a flattened axis.
            j.connectedAnchor = fromBt(local) / glm::max(glm::abs(otherScale), glm::vec3(1e-6f));
        } else {
            const btVector3 point = otherObj * toBt(j.connectedAnchor * otherScale);
            // Only the point differs from the automatic case. Any gap between the two anchors is
            // an offset that the linear limits then act on.
            frameInB = other->body->getWorldTransform().inverse() * btTransform(jointWorld.getBasis(), point);
        }
    } else {
        if (j.autoConfigureConnectedAnchor) {
            frameInB = jointWorld;
            j.connectedAnchor = fromBt(anchorWorld);
        } else {
            frameInB = btTransform(jointWorld.getBasis(), toBt(j.connectedAnchor));
        }
    }
    // A joint without a connected body is tied to Bullet's shared fixed body, for which frameInB
    // is given in world space.
    btRigidBody& bodyB = other ? *other->body : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->body, bodyB, frameInA, frameInB, RO_XYZ);

    auto range = [](ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
        switch (m) {
            case ConfigurableJointMotion::Locked: outLo = outHi = 0.0f; break;
            case ConfigurableJointMotion::Limited: outLo = lo; outHi = hi; break;
            case ConfigurableJointMotion::Free: outLo = 1.0f; outHi = -1.0f; break;   // lower > upper: free
        }
    };
    const ConfigurableJointMotion linear[3] = {j.xMotion, j.yMotion, j.zMotion};
    btVector3 linLo, linHi;
    for (int i = 0; i < 3; ++i) {
        float lo = 0.0f, hi = 0.0f;
        // The linear limit is symmetric and its sign is ignored, so 0.5 and -0.5 both allow -0.5
        // to 0.5 m.
        range(linear[i], -std::abs(j.linearLimit.limit), std::abs(j.linearLimit.limit), lo, hi);
        linLo[i] = lo;
        linHi[i] = hi;
        // The spring pulls toward the centre of the range, and only on Limited axes. A stiffness
        // of zero leaves plain hard limits.
        if (linear[i] == ConfigurableJointMotion::Limited && j.linearLimitSpring.spring > 0.0f) {
            c->enableSpring(i, true);
            c->setStiffness(i, j.linearLimitSpring.spring);
            c->setDamping(i, j.linearLimitSpring.damper);
            c->setEquilibriumPoint(i, 0.0f);
        }
    }
    c->setLinearLowerLimit(linLo);
    c->setLinearUpperLimit(linHi);
    const ConfigurableJointMotion angular[3] = {j.angularXMotion, j.angularYMotion, j.angularZMotion};
    const float limits[3][2] = {{j.lowAngularXLimit.limit, j.highAngularXLimit.limit},
                                {-std::abs(j.angularYLimit.limit), std::abs(j.angularYLimit.limit)},
                                {-std::abs(j.angularZLimit.limit), std::abs(j.angularZLimit.limit)}};
    const SoftJointLimitSpring springs[3] = {j.angularXLimitSpring, j.angularYZLimitSpring, j.angularYZLimitSpring};
    btVector3 angLo, angHi;
    for (int i = 0; i < 3; ++i) {
        float lo = 0.0f, hi = 0.0f;
        // Sorting the two ends matters because Bullet reads lower > upper as free. Limits of 30
        // and -20 degrees become about -0.35 to 0.52 rad.
        range(angular[i], glm::radians(std::min(limits[i][0], limits[i][1])), glm::radians(std::max(limits[i][0], limits[i][1])),
              lo, hi);
        angLo[i] = lo;
        angHi[i] = hi;
        if (angular[i] == ConfigurableJointMotion::Limited && springs[i].spring > 0.0f) {
            // Bullet numbers the angular axes 3 to 5, after the three linear ones.
            c->enableSpring(3 + i, true);
            c->setStiffness(3 + i, springs[i].spring);
            c->setDamping(3 + i, springs[i].damper);
            c->setEquilibriumPoint(3 + i, 0.0f);
        }
    }
    c->setAngularLowerLimit(angLo);
    c->setAngularUpperLimit(angHi);
    const float breakAt = std::min(j.breakForce, j.breakTorque);
    // Bullet compares an impulse per step, not a force, so the smaller of the two limits is
    // multiplied by the step length: 500 at 0.02 s gives 10. An infinite limit never breaks.
    c->setBreakingImpulseThreshold(std::isfinite(breakAt) ? breakAt * lastDt : SIMD_INFINITY);
    // Bullet's flag turns collisions between the linked bodies off, hence the negation.
    world->addConstraint(c.get(), !j.enableCollision);
    own->body->activate(true);
    if (other) other->body->activate(true);
    jr.constraint = std::move(c);
    jr.own = own;
    jr.other = other;
    // The frames were computed from each body's centre-of-mass frame, so a later rise in
    // generation means they are out of date.
    jr.ownGeneration = own->generation;
    jr.otherGeneration = other ? other->generation : -1;
    jr.connectedSeen = otherRb;
    jr.settingsHash = jointSettingsHash(j);
}

void PhysicsWorld::Impl::syncJoints(float dt) {
    // Stored before any rebuild below, since rebuildJoint turns break forces into impulses with
    // it.
    lastDt = dt;
    for (auto& up : joints) {
        JointRec& jr = *up;
        if (jr.broken) continue;
        const ConfigurableJoint& j = *jr.comp;
        const Rigidbody* ownRb = j.gameObject().getComponent<Rigidbody>();
        const BodyRec* own = ownRb ? ownRb->rec_ : nullptr;
        const Rigidbody* otherRb = j.connectedBody.get();
        const BodyRec* other = otherRb ? otherRb->rec_ : nullptr;
        // Comparing connectedBody itself as well as its record also catches a change between two
        // bodies that have no record yet.
        const bool stale = !jr.constraint || own != jr.own || other != jr.other || otherRb != jr.connectedSeen ||
                           (own && own->generation != jr.ownGeneration) ||
                           (other && other->generation != jr.otherGeneration) || jointSettingsHash(j) != jr.settingsHash;
        if (stale) rebuildJoint(jr);
    }
}

void PhysicsWorld::Impl::removeBrokenJoints() {
    for (auto& up : joints) {
        JointRec& jr = *up;
        // Bullet disables a constraint whose impulse passes its breaking threshold, and that is
        // how a break is recognised here.
        if (!jr.constraint || jr.constraint->isEnabled()) continue;
        // Broken: the joint goes, as a broken joint does.
        world->removeConstraint(jr.constraint.get());
        jr.constraint.reset();
        // Without this mark, syncJoints would find the constraint empty and build the joint again
        // while its component still exists.
        jr.broken = true;
        if (jr.alive) {
            log::info("physics", "joint on \"{}\" broke", jr.comp->gameObject().name);
            jr.comp->runtime().destroy(*jr.comp);
        }
    }
}

}  // namespace bayline::physics
