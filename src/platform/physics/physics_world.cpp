// The world's set-up and teardown, its fixed step and the service the runtime drives.
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

namespace {

// Slack for rounding in the accumulated time: a remainder within a microsecond of a full step
// counts as a full step.
constexpr double kTimeEpsilon = 1e-6;            // as the runtime's fixed-step loop
constexpr int kMaxFixedStepsPerFrame = 16;       // the runtime drops the backlog after this many

}  // namespace

// ---------------------------------------------------------------- world set-up

PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
    // Bullet's world keeps plain pointers to the configuration, dispatcher, broadphase and solver,
    // so they are made first, owned here, and must outlive it.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    world->setGravity(toBt(settings.gravity));
    // At least one solver iteration, even if the settings say 0 or less.
    world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Statics are kept asleep and moved explicitly, so only moving objects need new bounds.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // All bits set: every layer collides with every layer until ignoreLayerCollision clears some.
    for (auto& m : layerMasks) m = 0xffffffffu;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints leave the world before the bodies they hold, and everything leaves the
    // world before it is freed.
    for (auto& j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        // Clearing rec_ keeps a later onDisable from calling into this freed world. Only records
        // still alive have their component touched; the loops below follow the same rule.
        if (j->alive) j->comp->rec_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world->removeCollisionObject(c->object.get());
        if (c->alive) c->comp->rec_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        if (b->alive) b->comp->rec_ = nullptr;
    }
    for (auto& w : wheels)
        if (w->alive) w->comp->rec_ = nullptr;
    joints.clear();
    wheels.clear();
    colliders.clear();
    bodies.clear();
    // Freed by hand so that the world goes before the parts it points to, whatever order the
    // members are declared in.
    world.reset();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::syncBeforeStep(float dt) {
    // Membership comes first, so the later stages work on the current set of records. The rehome
    // flag is read after both calls, so a request raised in either is served in this same step.
    // Joints come last, once the bodies are up to date.
    syncMembership();
    syncColliders();
    if (rehome) {
        // Cleared before the call, so that a request raised during rehomeAll is kept for the next
        // step.
        rehome = false;
        rehomeAll();
    }
    syncBodies();
    syncJoints(dt);
}

// Prepares each body, runs one Bullet step, writes the results back and only then delivers
// contacts, so whatever reacts to a contact finds poses, velocities and the step count already
// updated.
void PhysicsWorld::Impl::step(float dt) {
    syncBeforeStep(dt);
    for (auto& up : bodies) {
        BodyRec& b = *up;
        Rigidbody& rb = *b.comp;
        btRigidBody& body = *b.body;
        if (!b.kinematic) {
            // Drag as the component states it: each step the velocity loses drag * dt of itself.
            const float keep = std::max(0.0f, 1.0f - rb.drag * dt);
            // The floor of 0 stops strong drag from reversing the motion: drag 60 at dt 0.02 would
            // otherwise give 1 - 1.2 = -0.2.
            const float keepAngular = std::max(0.0f, 1.0f - rb.angularDrag * dt);
            if (keep != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * keep);
            if (keepAngular != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * keepAngular);
            // Forces act over the step, impulses at once: 100 N during 0.02 s adds 2 N·s. Both
            // then take the same path into Bullet.
            const glm::vec3 impulse = rb.pendingImpulse_ + rb.pendingForce_ * dt;
            const glm::vec3 angular = rb.pendingAngularImpulse_ + rb.pendingTorque_ * dt;
            // A zero impulse is skipped so that a resting body is not woken each step.
            if (impulse != glm::vec3(0.0f)) {
                body.applyCentralImpulse(toBt(impulse));
                body.activate(true);
            }
            if (angular != glm::vec3(0.0f)) {
                body.applyTorqueImpulse(toBt(angular));
                body.activate(true);
            }
        }
        // Cleared for kinematic bodies as well, so that forces gathered meanwhile do not burst out
        // when the body turns dynamic.
        rb.pendingImpulse_ = rb.pendingForce_ = rb.pendingAngularImpulse_ = rb.pendingTorque_ = glm::vec3(0.0f);
        // Taken after drag and impulses but before the wheels and the solver, so these are the
        // values the body enters the step with.
        b.preVelocity = fromBt(body.getLinearVelocity());
        b.preAngular = fromBt(body.getAngularVelocity());
        b.preCom = fromBt(body.getCenterOfMassPosition());
        if (!b.wheels.empty()) updateWheels(b, dt);
        // Proxies are separate collision objects, so they must be placed by hand: the body's pose
        // times the proxy's fixed offset in it.
        for (ColliderRec* p : b.proxies) p->object->setWorldTransform(body.getWorldTransform() * p->inBody);
    }
    world->stepSimulation(dt, 1, dt);   // exactly one Bullet step of dt (never the default 1/60 s substeps, which lose time)
    afterStep(dt);
    ++stepCount;
    deliverContacts(dt);
}

template <typename F>
void PhysicsWorld::Impl::forEachBodyParentsFirst(F&& f) {
    // A body under another (a trailer made a child of the car) writes its pose through its
    // parent's transform, so the parent's pose must be written first.
    bool nested = false;
    for (auto& up : bodies) {
        // A parent of any kind, even one without a body, puts the body in the second pass.
        if (up->gameObject->parent()) nested = true;
        else f(*up);
    }
    if (!nested) return;
    std::vector<std::pair<int, BodyRec*>> children;
    for (auto& up : bodies) {
        int depth = 0;
        // Counts all ancestors, not just those with bodies, so a body always has a greater depth
        // than any body above it.
        for (const GameObject* o = up->gameObject->parent(); o; o = o->parent()) ++depth;
        if (depth > 0) children.emplace_back(depth, up.get());
    }
    // Shallow first; the stable sort keeps bodies of equal depth in their list order, so the
    // result is the same from step to step.
    std::stable_sort(children.begin(), children.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : children) f(*b);
}

bool PhysicsWorld::Impl::finiteMotion(const btRigidBody& body) {
    const btTransform& t = body.getWorldTransform();
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    const btVector3& v = body.getLinearVelocity();
    const btVector3& w = body.getAngularVelocity();
    for (const btScalar x : {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w(), v.x(), v.y(), v.z(), w.x(), w.y(), w.z()})
        if (!std::isfinite(x)) return false;
    return true;
}

// A body whose solve went bad (not-a-number or infinite pose or velocity) would carry the
// fault into its object and every camera following it: it goes back to its last good pose,
// at rest, with one error in the log.
void PhysicsWorld::Impl::recoverFromNonFiniteMotion(detail::BodyRec& b) {
    log::error("physics", "body of \"{}\" reached a non-finite pose or velocity; put back at rest where it last was",
               b.gameObject->name);
    // afterStep calls this before it replaces curPosition and curRotation, so they still hold the
    // pose of the step before. The offset turns the object's pose into that of the centre of mass,
    // which is what Bullet stores.
    b.body->setCenterOfMassTransform(toBt(b.curPosition, b.curRotation) * b.comOffset);
    // Bullet keeps this second transform separately, so it would otherwise hold on to the bad
    // pose.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    // Contacts made during the bad step hold bad points; they are rebuilt from the good pose.
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    // Refreshes the bounds now, as they were still those of the bad pose.
    world->updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::afterStep(float /*dt*/) {
    forEachBodyParentsFirst([this](BodyRec& b) {
        // Must come before the pose is read, or the bad values would reach the transform and the
        // stored poses.
        if (!finiteMotion(*b.body)) recoverFromNonFiniteMotion(b);
        const btTransform frame = objectFrame(b);
        const glm::vec3 pos = fromBt(frame.getOrigin());
        const glm::quat rot = glm::normalize(fromBt(frame.getRotation()));
        // The current pose moves to previous before it is overwritten; the two are the ends
        // between which showInterpolated blends.
        b.prevPosition = b.curPosition;
        b.prevRotation = b.curRotation;
        b.curPosition = pos;
        b.curRotation = rot;
        writePose(b, pos, rot);
        Rigidbody& rb = *b.comp;
        rb.velocity = fromBt(b.body->getLinearVelocity());
        rb.angularVelocity = fromBt(b.body->getAngularVelocity());
        // A copy of what this step wrote, against which a velocity set by the game afterwards can
        // be told apart.
        b.writtenVelocity = rb.velocity;
        b.writtenAngular = rb.angularVelocity;
    });
    // Done after the loop, once every body has its new pose.
    removeBrokenJoints();
}

void PhysicsWorld::Impl::showInterpolated() {
    forEachBodyParentsFirst([this](BodyRec& b) {
        const RigidbodyInterpolation mode = b.comp->interpolation;
        // Without interpolation the object stays at the pose the last step wrote.
        if (mode == RigidbodyInterpolation::None) return;
        const Transform& t = b.gameObject->transform();
        // An exact comparison is right here, as an untouched transform still holds the very values
        // written to it. A new parent counts as a move even if the local values are the same.
        if (t.localPosition != b.writtenPosition || t.localRotation != b.writtenRotation ||
            b.gameObject->parent() != b.writtenParent) {
            teleport(b, t.position(), t.rotation());   // set by the game since the step: no blend
            return;
        }
        glm::vec3 pos;
        glm::quat rot;
        if (mode == RigidbodyInterpolation::Interpolate) {
            // Shows the object up to one step late, but never past a solved pose: from x = 1 to x
            // = 2 with alpha 0.25 it stands at 1.25.
            pos = glm::mix(b.prevPosition, b.curPosition, alpha);
            rot = glm::slerp(b.prevRotation, b.curRotation, alpha);
        } else {
            // Runs ahead of the last pose instead: alpha 0.5 of a 0.02 s step is 0.01 s, so 3 m/s
            // adds 0.03 m.
            const float ahead = alpha * lastDt;
            pos = b.curPosition + b.comp->velocity * ahead;
            const glm::vec3 w = b.comp->angularVelocity * ahead;
            const float angle = glm::length(w);
            // The threshold avoids dividing by a zero length. The turn is multiplied from the left
            // because the angular velocity is in world space.
            rot = angle > 1e-9f ? glm::normalize(glm::angleAxis(angle, w / angle) * b.curRotation) : b.curRotation;
        }
        writePose(b, pos, rot);
    });
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defaulted here, where Impl is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) { return runtime.service<PhysicsWorld>(); }

// The accumulator follows the runtime's own: it gains the frame time here and loses dt with each
// physicsStep. What remains at uiEvents is the time since the last step.
void PhysicsWorld::beginFrame(Runtime& runtime) {
    impl_->accumulator += runtime.time().deltaTime;
    impl_->stepsThisFrame = 0;
}

void PhysicsWorld::physicsStep(Runtime& /*runtime*/, float dt) {
    impl_->step(dt);
    impl_->accumulator -= dt;
    ++impl_->stepsThisFrame;
}

void PhysicsWorld::uiEvents(Runtime& runtime) {
    Impl& w = *impl_;
    const double fixed = runtime.time().fixedDeltaTime;
    // When the step limit was hit, or a whole step is still left over, the runtime has dropped its
    // backlog, so this copy is emptied too.
    if (w.stepsThisFrame >= kMaxFixedStepsPerFrame || w.accumulator + kTimeEpsilon >= fixed) w.accumulator = 0.0;
    // With 0.005 s left of a 0.02 s step alpha is 0.25. A fixed step of 0 gives 0 instead of a
    // division by zero.
    w.alpha = fixed > 0.0 ? static_cast<float>(std::clamp(w.accumulator / fixed, 0.0, 1.0)) : 0.0f;
    w.showInterpolated();
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->settings.gravity = g;
    impl_->world->setGravity(toBt(g));
    // Bullet holds gravity per body and its world call passes over sleeping ones, so each affected
    // body is set directly and woken to feel the change. Bodies without gravity and kinematic ones
    // are left alone.
    for (auto& b : impl_->bodies)
        if (b->body && b->useGravity && !b->kinematic) {
            b->body->setGravity(toBt(g));
            b->body->activate(true);
        }
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) {
        log::error("physics", "ignoreLayerCollision: layers {} and {} must be 0..{}", layerA, layerB, kLayerCount - 1);
        return;
    }
    Impl& w = *impl_;
    // Nothing to change, so the costly refresh of all pairs below is spared.
    if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
    const std::uint32_t bitB = 1u << layerB;
    const std::uint32_t bitA = 1u << layerA;
    // Both masks change together to keep the matrix symmetric: for layers 2 and 5, mask 2 loses
    // bit 5 and mask 5 loses bit 2. For a layer with itself both lines touch the same bit, which
    // does no harm.
    if (ignore) {
        w.layerMasks[layerA] &= ~bitB;
        w.layerMasks[layerB] &= ~bitA;
    } else {
        w.layerMasks[layerA] |= bitB;
        w.layerMasks[layerB] |= bitA;
    }
    // Pairs are filtered when they form: re-form them all under the new matrix.
    btCollisionObjectArray& objects = w.world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) w.world->refreshBroadphaseProxy(objects[i]);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const { return !impl_->layersCollide(layerA, layerB); }

float PhysicsWorld::interpolationAlpha() const { return impl_->alpha; }
long PhysicsWorld::stepCount() const { return impl_->stepCount; }

WorldStats PhysicsWorld::stats() const {
    WorldStats s;
    for (const auto& b : impl_->bodies) s.bodies += b->inWorld ? 1 : 0;
    for (const auto& c : impl_->colliders) {
        // An object of its own without a body marks a static collider; with a body it is counted
        // as a trigger proxy. Records without an object count as neither.
        if (c->object && !c->body) ++s.staticColliders;
        if (c->object && c->body) ++s.triggerProxies;
    }
    s.wheels = static_cast<int>(impl_->wheels.size());
    // Joints whose constraint has not been built are left out, in line with
    // ConfigurableJoint::isConnected.
    for (const auto& j : impl_->joints) s.joints += j->constraint ? 1 : 0;
    s.contactPairs = static_cast<int>(impl_->pairs.size());
    return s;
}

}  // namespace bayline::physics
