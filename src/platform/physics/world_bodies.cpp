// Rigid bodies: the compound, mass and inertia built from their colliders, settings applied
// to Bullet, and poses and velocities kept in step with the components and transforms.
#include <algorithm>
#include <vector>

#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

namespace {

// Floor for the mass handed to Bullet, which treats zero mass as immovable: a component mass of 0
// becomes 0.0001 kg here, while rec.mass keeps the raw value for change detection.
constexpr float kMinMass = 1e-4f;

// The object's pose as the hierarchy gives it, without scale.
btTransform rigidFrameOf(const GameObject& object) {
    return toBt(object.transform().position(), object.transform().rotation());
}

}  // namespace

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::removeBodyFromWorld(BodyRec& rec) {
    if (!rec.inWorld) return;
    world->removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

// Call this only after applyBodySettings has set the kinematic flag: Bullet picks the default
// collision filter group from that flag when the body is added, and does not revise it later.
void PhysicsWorld::Impl::addBodyToWorld(BodyRec& rec) {
    if (rec.inWorld) return;
    world->addRigidBody(rec.body.get());
    rec.inWorld = true;
    // addRigidBody gives every dynamic body the world's gravity; keep the body's own choice.
    if (!rec.useGravity || rec.kinematic) rec.body->setGravity(btVector3(0, 0, 0));
}

// Copies the component's settings into the record, where syncBodies compares them later, and then
// into Bullet. The body and rec.inertiaPerKg must already exist, so rebuildBody computes both
// before calling this.
void PhysicsWorld::Impl::applyBodySettings(BodyRec& rec) {
    Rigidbody& rb = *rec.comp;
    btRigidBody& body = *rec.body;
    rec.mass = rb.mass;
    rec.kinematic = rb.isKinematic;
    rec.freezeRotation = rb.freezeRotation;
    rec.useGravity = rb.useGravity;
    const float mass = std::max(rb.mass, kMinMass);
    // Both flags are dropped first so that a body switching between kinematic and dynamic keeps
    // nothing from its former kind.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rec.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Must follow setMassProps, which marks a zero-mass body static; writing the saved flags
        // afterwards leaves it kinematic only.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // Inertia grows linearly with mass for a fixed shape, so going from 10 to 20 kg just
        // doubles it and no rebuild is needed.
        body.setMassProps(mass, rec.inertiaPerKg * mass);
        // Bodies with wheels never sleep. The state is forced because the plain setter refuses to
        // leave DISABLE_DEACTIVATION, which a formerly kinematic body still has.
        body.forceActivationState(rec.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body.setDeactivationTime(0.0f);
    }
    body.setAngularFactor(rec.freezeRotation ? 0.0f : 1.0f);
    // A zero angular factor only blocks new spin from forces and impulses; spin the body already
    // has must be cleared separately.
    if (rec.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    if (rec.useGravity && !rec.kinematic) {
        // The flag decides whether later changes of the world's gravity reach this body;
        // setGravity sets the current value. It comes after the mass because Bullet stores gravity
        // as a force.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(0.0f, 0.0f);   // drag is applied by the world, in the component's units
    if (!rec.solids.empty()) {
        // A compound has one friction and one restitution for all its children, and the first
        // solid supplies them. syncColliders follows the same rule when a material changes.
        body.setFriction(rec.solids.front()->friction);
        body.setRestitution(rec.solids.front()->bounciness);
    }
    // setMassProps changes only the local inertia; the world-space tensor the solver uses is
    // refreshed here from the current orientation.
    body.updateInertiaTensor();
    rec.sprungDirty = true;
}

// Rebuilds the compound, centre of mass, inertia and the offsets of triggers and wheels, and
// creates the Bullet body on first use. Children are added in the order of rec.solids, which
// detachCollider relies on when it removes a child by index. An existing body keeps its place and
// motion.
void PhysicsWorld::Impl::rebuildBody(BodyRec& rec) {
    Rigidbody& rb = *rec.comp;
    GameObject& object = *rec.gameObject;
    // The object's frame: from physics for a body already moving, else from its transform.
    const bool existed = rec.body != nullptr;
    const btTransform objFrame = existed ? objectFrame(rec) : rigidFrameOf(object);
    // The hierarchy gives the relative poses of the parts (consistent even while the
    // object shows an interpolated pose).
    const btTransform hierarchyInv = rigidFrameOf(object).inverse();
    // Taken before the centre of mass moves, since Bullet's position and linear velocity refer to
    // that point.
    btVector3 oldCom(0, 0, 0), oldLinear(0, 0, 0), oldAngular(0, 0, 0);
    if (existed) {
        oldCom = rec.body->getCenterOfMassPosition();
        oldLinear = rec.body->getLinearVelocity();
        oldAngular = rec.body->getAngularVelocity();
    }

    struct Part {
        btTransform pose;   // in the object's rigid frame
        float volume;
    };
    std::vector<Part> parts;
    parts.reserve(rec.solids.size());
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderRec* c : rec.solids) {
        const Transform& t = c->gameObject->transform();
        const btTransform pose = hierarchyInv * toBt(t.transformPoint(c->comp->center), t.rotation());
        parts.push_back({pose, c->volume});
        totalVolume += c->volume;
        weighted += pose.getOrigin() * c->volume;
    }
    btVector3 com(0, 0, 0);
    // An explicit centre wins. Otherwise solids are weighted by volume: volumes 1 at x = 0 and 3
    // at x = 2 give x = 6 / 4 = 1.5. If all volumes are zero, the plain average is used; with no
    // solids the centre stays at the object's origin.
    if (!rb.automaticCenterOfMass) com = toBt(rb.centerOfMass);
    else if (totalVolume > 0.0f) com = weighted / totalVolume;
    else if (!parts.empty()) {
        for (const Part& p : parts) com += p.pose.getOrigin();
        com /= static_cast<float>(parts.size());
    }
    rec.centerOfMass = rb.centerOfMass;
    rec.automaticCenterOfMass = rb.automaticCenterOfMass;
    // Bullet puts a body's origin at its centre of mass, so body pose = object pose * comOffset.
    // The offset has no rotation, which keeps the two sets of axes parallel.
    rec.comOffset = btTransform(btQuaternion::getIdentity(), com);
    const btTransform comInv = rec.comOffset.inverse();

    // The compound in the centre-of-mass frame, and the inertia about that point (the
    // body axes stay the object's axes; products of inertia are dropped).
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
    const float mass = std::max(rb.mass, kMinMass);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < rec.solids.size(); ++i) {
        const btTransform childPose = comInv * parts[i].pose;
        compound->addChildShape(childPose, rec.solids[i]->shape.get());
        rec.solids[i]->inBody = childPose;
        // Mass is shared out by volume, or equally when the total volume is zero: four such parts
        // get a quarter each.
        const float share = totalVolume > 0.0f ? parts[i].volume / totalVolume : 1.0f / static_cast<float>(parts.size());
        const float m = mass * share;
        btVector3 local(0, 0, 0);
        rec.solids[i]->shape->calculateLocalInertia(m, local);
        const btMatrix3x3 r = childPose.getBasis();
        const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        // Turns the shape's own diagonal inertia into the body's axes.
        tensor = tensor + r * diag * r.transpose();
        const btVector3 d = childPose.getOrigin();
        const float d2 = d.length2();
        // Parallel-axis term for a part away from the centre of mass: 2 kg at d = (3, 0, 0) adds
        // nothing about x and 2 * 9 = 18 about y and z.
        tensor = tensor + btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                      -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),
                                      -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
    }
    btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
    const float floor = 0.1f * mass * 0.01f;   // a point mass still turns (a 0.1 m sphere)
    // Without solids there is no shape to measure, so each axis gets 0.1 per kg, well above the
    // floor of 0.001 per kg.
    if (parts.empty()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    inertia.setValue(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
    rec.inertiaPerKg = inertia / mass;

    for (ColliderRec* p : rec.proxies) {
        const Transform& t = p->gameObject->transform();
        p->inBody = comInv * hierarchyInv * toBt(t.transformPoint(p->comp->center), t.rotation());
    }
    for (WheelRec* w : rec.wheels) {
        const Transform& t = w->gameObject->transform();
        // Wheel mounts stay in the object's frame, unlike solids and triggers, whose offsets are
        // relative to the centre of mass.
        const btTransform frame = hierarchyInv * toBt(t.transformPoint(w->comp->center), t.rotation());
        w->top = fromBt(frame.getOrigin());
        w->rotation = fromBt(frame.getRotation());
    }

    // Taken out while the shape changes, so no cached pair or contact refers to children of the
    // old compound.
    if (existed) removeBodyFromWorld(rec);
    if (!rec.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        rec.body = std::make_unique<btRigidBody>(info);
        rec.body->setUserIndex(kOwnerBody);
        rec.body->setUserPointer(&rec);
    } else {
        rec.body->setCollisionShape(compound.get());
    }
    rec.compound = std::move(compound);   // the old compound goes now that nothing uses it
    rec.body->setMassProps(mass, inertia);
    // Keeps the object where it was: if the centre of mass drops 0.5 m within the object, the
    // body's origin drops with it and the object does not move.
    rec.body->setCenterOfMassTransform(objFrame * rec.comOffset);
    rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    applyBodySettings(rec);
    if (existed) {
        // Same motion, measured at the new centre of mass.
        const btVector3 newCom = rec.body->getCenterOfMassPosition();
        if (!rec.kinematic) {
            // Points of a spinning body move at different speeds: with spin (0, 2, 0) and a shift
            // of (1, 0, 0), the new centre moves (0, 0, -2) relative to the old one.
            rec.body->setLinearVelocity(oldLinear + oldAngular.cross(newCom - oldCom));
            rec.body->setAngularVelocity(rec.freezeRotation ? btVector3(0, 0, 0) : oldAngular);
        }
    } else if (!rec.kinematic) {
        rec.body->setLinearVelocity(toBt(rb.velocity));
        rec.body->setAngularVelocity(rec.freezeRotation ? btVector3(0, 0, 0) : toBt(rb.angularVelocity));
    }
    rec.writtenVelocity = rb.velocity;
    rec.writtenAngular = rb.angularVelocity;
    addBodyToWorld(rec);
    for (ColliderRec* p : rec.proxies) {
        // Triggers are separate collision objects, so they are carried to the new body pose here
        // and their bounds refreshed.
        p->object->setWorldTransform(rec.body->getWorldTransform() * p->inBody);
        p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
        world->updateSingleAabb(p->object.get());
    }

    const glm::vec3 pos = fromBt(objFrame.getOrigin());
    const glm::quat rot = fromBt(objFrame.getRotation());
    // Only a new body starts its interpolation history here; an existing one keeps its own, so a
    // rebuild causes no visible jump.
    if (!existed) {
        rec.prevPosition = rec.curPosition = pos;
        rec.prevRotation = rec.curRotation = rot;
    }
    const Transform& t = object.transform();
    rec.writtenPosition = t.localPosition;
    rec.writtenRotation = t.localRotation;
    rec.writtenParent = object.parent();
    rec.shapeDirty = false;
    rec.sprungDirty = true;
    ++rec.generation;
}

// Jumps without sweeping through what lies between and keeps the velocity. The component's
// transform is read, not written.
void PhysicsWorld::Impl::teleport(BodyRec& rec, const glm::vec3& position, const glm::quat& rotation) {
    const btTransform frame = toBt(position, glm::normalize(rotation)) * rec.comOffset;
    rec.body->setCenterOfMassTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
    // them equal keeps the jump from counting as motion.
    rec.body->setInterpolationWorldTransform(frame);
    rec.body->activate(true);
    if (rec.inWorld) world->updateSingleAabb(rec.body.get());
    // Equal previous and current poses stop interpolation from drawing a slide between the old and
    // new places.
    rec.prevPosition = rec.curPosition = position;
    rec.prevRotation = rec.curRotation = glm::normalize(rotation);
    const Transform& t = rec.gameObject->transform();
    rec.writtenPosition = t.localPosition;
    rec.writtenRotation = t.localRotation;
    rec.writtenParent = rec.gameObject->parent();
}

void PhysicsWorld::Impl::writePose(BodyRec& rec, const glm::vec3& position, const glm::quat& rotation) {
    GameObject& object = *rec.gameObject;
    Transform& t = object.transform();
    if (!object.parent()) {
        t.localPosition = position;
        t.localRotation = rotation;
    } else {
        t.setPosition(position);
        t.setRotation(rotation);
    }
    // Read back from the transform, not taken from the arguments: for a parented object the local
    // values differ from the world pose, and syncBodies compares exactly.
    rec.writtenPosition = t.localPosition;
    rec.writtenRotation = t.localRotation;
    rec.writtenParent = object.parent();
}

// Carries changes made on the components into Bullet. Rebuilding comes first because it creates
// the body that the later steps use; move requests follow transform edits, so they win when both
// are present.
void PhysicsWorld::Impl::syncBodies() {
    for (auto& up : bodies) {
        BodyRec& b = *up;
        if (b.shapeDirty) rebuildBody(b);
        Rigidbody& rb = *b.comp;
        if (rb.automaticCenterOfMass != b.automaticCenterOfMass ||
            (!rb.automaticCenterOfMass && rb.centerOfMass != b.centerOfMass)) {
            rebuildBody(b);
        }
        if (rb.isKinematic != b.kinematic) {
            // Removed and added again so that Bullet chooses the filter group anew for the changed
            // kind.
            removeBodyFromWorld(b);
            applyBodySettings(b);
            if (!b.kinematic) {
                b.body->setLinearVelocity(toBt(rb.velocity));
                b.body->setAngularVelocity(toBt(rb.angularVelocity));
            }
            addBodyToWorld(b);
        } else if (rb.mass != b.mass || rb.freezeRotation != b.freezeRotation || rb.useGravity != b.useGravity) {
            applyBodySettings(b);
        }
        if (b.gameObject->layer != b.layer) {
            b.layer = b.gameObject->layer;
            // Recreates the broadphase proxy, so existing pairs are dropped and filtered again
            // under the new layer.
            world->refreshBroadphaseProxy(b.body.get());
        }
        const Transform& t = b.gameObject->transform();
        // Poses stored by writePose match and are ignored; any other local edit or a new parent
        // teleports the body. A parent that merely moves changes none of these values.
        if (t.localPosition != b.writtenPosition || t.localRotation != b.writtenRotation ||
            b.gameObject->parent() != b.writtenParent) {
            teleport(b, t.position(), t.rotation());
        }
        if (rb.movePositionSet_ || rb.moveRotationSet_) {
            const btTransform current = objectFrame(b);
            // A half that was not requested comes from the physics pose, since the transform may
            // show an interpolated one.
            const glm::vec3 pos = rb.movePositionSet_ ? rb.moveTargetPosition_ : fromBt(current.getOrigin());
            const glm::quat rot = rb.moveRotationSet_ ? glm::normalize(rb.moveTargetRotation_) : fromBt(current.getRotation());
            rb.movePositionSet_ = rb.moveRotationSet_ = false;
            if (b.kinematic) {
                // Bullet derives the kinematic velocity from the move, so what is in the way
                // is pushed during the step.
                b.body->setWorldTransform(toBt(pos, rot) * b.comOffset);
            } else {
                teleport(b, pos, rot);
            }
        }
        if (!b.kinematic) {
            // An untouched component equals the last written value, so the solver's velocity
            // stands. An edit replaces it and wakes the body, which would otherwise sleep through
            // it.
            if (rb.velocity != b.writtenVelocity) {
                b.body->setLinearVelocity(toBt(rb.velocity));
                b.body->activate(true);
                b.writtenVelocity = rb.velocity;
            }
            if (rb.angularVelocity != b.writtenAngular) {
                b.body->setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : toBt(rb.angularVelocity));
                b.body->activate(true);
                b.writtenAngular = rb.angularVelocity;
            }
        }
        if (rb.wakeRequested_) {
            rb.wakeRequested_ = false;
            b.body->activate(true);
        }
        // Left to the end so that a rebuild and a settings change in one pass cost a single
        // computation.
        if (b.sprungDirty) computeSprungMasses(b);
    }
}

}  // namespace bayline::physics
