#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace bayline::physics {

using namespace detail;

namespace {

constexpr double kTimeEpsilon = 1e-6;            // as the runtime's fixed-step loop
constexpr int kMaxFixedStepsPerFrame = 16;       // the runtime drops the backlog after this many
constexpr float kContactSlop = 0.01f;            // m: a collision touches up to this separation
constexpr float kMaxRayLength = 100000.0f;       // m: "unlimited" rays stop here
constexpr float kMinMass = 1e-4f;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The object's pose as the hierarchy gives it, without scale.
btTransform rigidFrameOf(const GameObject& object) {
    return toBt(object.transform().position(), object.transform().rotation());
}

glm::vec3 pointVelocity(const glm::vec3& linear, const glm::vec3& angular, const glm::vec3& com, const glm::vec3& point) {
    return linear + glm::cross(angular, point - com);
}

template <typename Rec>
void eraseRec(std::vector<std::unique_ptr<Rec>>& list, const Rec* rec) {
    auto it = std::find_if(list.begin(), list.end(), [rec](const auto& p) { return p.get() == rec; });
    if (it != list.end()) list.erase(it);
}

template <typename T>
void eraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

namespace detail {

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return impl_.shouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

}  // namespace detail

// ---------------------------------------------------------------- world set-up

PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    world->setGravity(toBt(settings.gravity));
    world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Statics are kept asleep and moved explicitly, so only moving objects need new bounds.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    for (auto& m : layerMasks) m = 0xffffffffu;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints leave the world before the bodies they hold, and everything leaves the
    // world before it is freed.
    for (auto& j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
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
    world.reset();
}

// ---------------------------------------------------------------- pairing

bool PhysicsWorld::Impl::shouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const BodyRec* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
    };
    auto sideOf = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kOwnerBody) {
            s.body = static_cast<const BodyRec*>(o->getUserPointer());
            s.layer = s.body->layer;
            s.dynamic = !s.body->kinematic;
        } else if (o->getUserIndex() == kOwnerCollider) {
            const auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
            s.body = c->body;
            s.trigger = c->trigger;
            s.layer = c->layer;
        }
        return s;
    };
    const Side sa = sideOf(a);
    const Side sb = sideOf(b);
    if (sa.body && sa.body == sb.body) return false;   // a body never meets its own triggers
    if (!layersCollide(sa.layer, sb.layer)) return false;
    if (!sa.trigger && !sb.trigger) return sa.dynamic || sb.dynamic;   // collisions need a moving body
    return sa.body != nullptr || sb.body != nullptr;                  // triggers need a rigid body
}

ColliderRec* PhysicsWorld::Impl::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kOwnerCollider) return static_cast<ColliderRec*>(object->getUserPointer());
    if (object->getUserIndex() == kOwnerBody) {
        const auto* b = static_cast<const BodyRec*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
        if (b->solids.size() == 1) return b->solids.front();
    }
    return nullptr;
}

BodyRec* PhysicsWorld::Impl::bodyOf(const btCollisionObject* object) const {
    if (object->getUserIndex() == kOwnerBody) return static_cast<BodyRec*>(object->getUserPointer());
    if (object->getUserIndex() == kOwnerCollider) return static_cast<ColliderRec*>(object->getUserPointer())->body;
    return nullptr;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Impl::enqueue(Component& c) { pending.emplace_back(&c); }

BodyRec* PhysicsWorld::Impl::nearestBody(const GameObject& from) const {
    for (const GameObject* o = &from; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->rec_ && !rb->isDestroyed()) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::Impl::processPending() {
    if (pending.empty()) return;
    std::vector<Ref<Component>> list = std::move(pending);
    pending.clear();
    auto live = [](const Ref<Component>& r) -> Component* {
        Component* c = r.get();
        return c && !c->isDestroyed() && c->isActiveAndEnabled() ? c : nullptr;
    };
    // Bodies first, so colliders and wheels enabled with them find them.
    for (const auto& r : list) {
        auto* rb = dynamic_cast<Rigidbody*>(live(r));
        if (!rb || rb->rec_) continue;
        auto rec = std::make_unique<BodyRec>();
        rec->impl = this;
        rec->comp = rb;
        rec->alive.reset(rb);
        rec->gameObject = &rb->gameObject();
        rec->id = nextId++;
        rec->layer = rec->gameObject->layer;
        rb->rec_ = rec.get();
        bodies.push_back(std::move(rec));
        rehome = true;
    }
    for (const auto& r : list) {
        auto* c = dynamic_cast<Collider*>(live(r));
        if (!c || c->rec_) continue;
        auto rec = std::make_unique<ColliderRec>();
        rec->impl = this;
        rec->comp = c;
        rec->alive.reset(c);
        rec->gameObject = &c->gameObject();
        rec->id = nextId++;
        c->rec_ = rec.get();
        ColliderRec& ref = *rec;
        colliders.push_back(std::move(rec));
        attachCollider(ref);
    }
    for (const auto& r : list) {
        auto* w = dynamic_cast<WheelCollider*>(live(r));
        if (!w || w->rec_) continue;
        auto rec = std::make_unique<WheelRec>();
        rec->impl = this;
        rec->comp = w;
        rec->alive.reset(w);
        rec->gameObject = &w->gameObject();
        rec->id = nextId++;
        rec->extension = w->suspensionDistance;
        rec->prevExtension = rec->extension;
        w->rec_ = rec.get();
        WheelRec& ref = *rec;
        wheels.push_back(std::move(rec));
        attachWheel(ref);
    }
    for (const auto& r : list) {
        auto* j = dynamic_cast<ConfigurableJoint*>(live(r));
        if (!j || j->rec_) continue;
        auto rec = std::make_unique<JointRec>();
        rec->impl = this;
        rec->comp = j;
        rec->alive.reset(j);
        rec->id = nextId++;
        j->rec_ = rec.get();
        joints.push_back(std::move(rec));
    }
}

void PhysicsWorld::Impl::rehomeAll() {
    for (auto& c : colliders) {
        BodyRec* want = nearestBody(*c->gameObject);
        if (!c->attached || want != c->body) {
            detachCollider(*c);
            attachCollider(*c);
        }
    }
    for (auto& w : wheels) {
        BodyRec* want = nearestBody(*w->gameObject);
        if (want != w->body) {
            if (w->body) {
                eraseValue(w->body->wheels, w.get());
                w->body->sprungDirty = true;
            }
            w->body = nullptr;
            attachWheel(*w);
        }
    }
}

void PhysicsWorld::Impl::syncMembership() {
    processPending();
    if (rehome) {
        rehome = false;
        rehomeAll();
    }
    for (auto& b : bodies)
        if (b->shapeDirty) rebuildBody(*b);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    if (!rec) return;
    dropJointsOf(*rec);
    // Its colliders and wheels leave with it and come back static (or on a body above) at
    // the next sync.
    for (ColliderRec* c : std::vector<ColliderRec*>(rec->solids)) detachCollider(*c);
    for (ColliderRec* c : std::vector<ColliderRec*>(rec->proxies)) detachCollider(*c);
    for (WheelRec* w : rec->wheels) w->body = nullptr;
    rec->wheels.clear();
    removeBodyFromWorld(*rec);
    rb.rec_ = nullptr;
    eraseRec(bodies, rec);
    rehome = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    detachCollider(*rec);
    c.rec_ = nullptr;
    eraseRec(colliders, rec);
}

void PhysicsWorld::Impl::removeWheel(WheelCollider& w) {
    WheelRec* rec = w.rec_;
    if (!rec) return;
    if (rec->body) {
        eraseValue(rec->body->wheels, rec);
        rec->body->sprungDirty = true;
    }
    w.rec_ = nullptr;
    w.isGrounded = false;
    eraseRec(wheels, rec);
}

void PhysicsWorld::Impl::removeJoint(ConfigurableJoint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    if (rec->constraint) world->removeConstraint(rec->constraint.get());
    rec->constraint.reset();
    j.rec_ = nullptr;
    eraseRec(joints, rec);
}

void PhysicsWorld::Impl::dropJointsOf(BodyRec& rec) {
    for (auto& j : joints) {
        if (j->own != &rec && j->other != &rec) continue;
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->own = nullptr;
        j->other = nullptr;
        j->settingsHash = 0;
    }
}

void PhysicsWorld::Impl::forgetPairsOf(std::uint32_t id) {
    std::erase_if(pairs, [id](const PairState& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == id || static_cast<std::uint32_t>(p.key & 0xffffffffu) == id;
    });
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::attachCollider(ColliderRec& rec) {
    Collider& comp = *rec.comp;
    rec.attached = true;
    rec.body = nearestBody(*rec.gameObject);
    rec.trigger = comp.isTrigger;
    rec.layer = rec.gameObject->layer;
    rec.friction = comp.friction;
    rec.bounciness = comp.bounciness;
    buildColliderShape(rec);
    if (rec.body && !rec.trigger) {
        // A child of the body's compound; the body rebuilds its shape and mass at the next sync.
        rec.body->solids.push_back(&rec);
        rec.body->shapeDirty = true;
        return;
    }
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setUserIndex(kOwnerCollider);
    rec.object->setUserPointer(&rec);
    rec.object->setFriction(rec.friction);
    rec.object->setRestitution(rec.bounciness);
    int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (rec.body) {
        // A trigger riding on a body: moved with it before each step.
        rec.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rec.object->forceActivationState(DISABLE_DEACTIVATION);
        rec.body->proxies.push_back(&rec);
        rec.body->shapeDirty = true;   // its offset follows the body's centre of mass
        if (rec.body->body) rec.object->setWorldTransform(rec.body->body->getWorldTransform());
        world->addCollisionObject(rec.object.get());
        return;
    }
    rec.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    placeStatic(rec);
    world->addCollisionObject(rec.object.get());
    // Static objects sleep, as Bullet keeps its own static bodies: only moving things pair.
    rec.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::detachCollider(ColliderRec& rec) {
    rec.attached = false;
    forgetPairsOf(rec.id);
    if (rec.object) {
        world->removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
    if (BodyRec* b = rec.body) {
        eraseValue(b->proxies, &rec);
        auto it = std::find(b->solids.begin(), b->solids.end(), &rec);
        if (it != b->solids.end()) {
            // Mirror Bullet's swap-with-last removal so child indices keep naming solids.
            const int index = static_cast<int>(it - b->solids.begin());
            if (b->compound && index < b->compound->getNumChildShapes() &&
                b->compound->getChildShape(index) == rec.shape.get()) {
                b->compound->removeChildShapeByIndex(index);
                if (b->inWorld)
                    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b->body->getBroadphaseHandle(), dispatcher.get());
            }
            *it = b->solids.back();
            b->solids.pop_back();
        }
        b->shapeDirty = true;
    }
    rec.body = nullptr;
    rec.chain.clear();
}

void PhysicsWorld::Impl::placeStatic(ColliderRec& rec) {
    const Transform& t = rec.gameObject->transform();
    rec.object->setWorldTransform(toBt(t.transformPoint(rec.comp->center), t.rotation()));
    rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
    rec.chain.clear();
    for (const GameObject* o = rec.gameObject; o; o = o->parent())
        rec.chain.push_back({o, o->parent(), o->transform().localPosition, o->transform().localRotation,
                             o->transform().localScale});
    if (rec.object->getBroadphaseHandle()) world->updateSingleAabb(rec.object.get());
}

void PhysicsWorld::Impl::syncColliders() {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& c = *colliders[i];
        const Collider& comp = *c.comp;
        if (comp.isTrigger != c.trigger || !(comp.shapeKey() == c.key)) {
            detachCollider(c);
            attachCollider(c);
            continue;
        }
        if (c.gameObject->layer != c.layer) {
            c.layer = c.gameObject->layer;
            if (c.object) world->refreshBroadphaseProxy(c.object.get());
            else if (c.body && c.body->inWorld) world->refreshBroadphaseProxy(c.body->body.get());
        }
        if (comp.friction != c.friction || comp.bounciness != c.bounciness) {
            c.friction = comp.friction;
            c.bounciness = comp.bounciness;
            if (c.object) {
                c.object->setFriction(c.friction);
                c.object->setRestitution(c.bounciness);
            } else if (c.body && c.body->body && !c.body->solids.empty() && c.body->solids.front() == &c) {
                c.body->body->setFriction(c.friction);
                c.body->body->setRestitution(c.bounciness);
            }
        }
        if (c.body) continue;
        // A static collider follows its transform: compare the hierarchy it was placed from.
        int change = 0;
        for (const ChainEntry& e : c.chain) {
            const Transform& t = e.object->transform();
            if (e.object->parent() != e.parent) {
                change = 2;
                break;
            }
            if (t.localScale != e.scale) change = 2;
            else if (t.localPosition != e.position || t.localRotation != e.rotation) change = std::max(change, 1);
        }
        if (change == 2) {
            // Rebuilt: the scale changed (sizes follow it) or it moved under another parent
            // (it may now belong to a body).
            detachCollider(c);
            attachCollider(c);
        } else if (change == 1) {
            placeStatic(c);
        }
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::removeBodyFromWorld(BodyRec& rec) {
    if (!rec.inWorld) return;
    world->removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRec& rec) {
    if (rec.inWorld) return;
    world->addRigidBody(rec.body.get());
    rec.inWorld = true;
    // addRigidBody gives every dynamic body the world's gravity; keep the body's own choice.
    if (!rec.useGravity || rec.kinematic) rec.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::applyBodySettings(BodyRec& rec) {
    Rigidbody& rb = *rec.comp;
    btRigidBody& body = *rec.body;
    rec.mass = rb.mass;
    rec.kinematic = rb.isKinematic;
    rec.freezeRotation = rb.freezeRotation;
    rec.useGravity = rb.useGravity;
    const float mass = std::max(rb.mass, kMinMass);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rec.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(mass, rec.inertiaPerKg * mass);
        body.forceActivationState(rec.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body.setDeactivationTime(0.0f);
    }
    body.setAngularFactor(rec.freezeRotation ? 0.0f : 1.0f);
    if (rec.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    if (rec.useGravity && !rec.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(0.0f, 0.0f);   // drag is applied by the world, in the component's units
    if (!rec.solids.empty()) {
        body.setFriction(rec.solids.front()->friction);
        body.setRestitution(rec.solids.front()->bounciness);
    }
    body.updateInertiaTensor();
    rec.sprungDirty = true;
}

void PhysicsWorld::Impl::rebuildBody(BodyRec& rec) {
    Rigidbody& rb = *rec.comp;
    GameObject& object = *rec.gameObject;
    // The object's frame: from physics for a body already moving, else from its transform.
    const bool existed = rec.body != nullptr;
    const btTransform objFrame = existed ? objectFrame(rec) : rigidFrameOf(object);
    // The hierarchy gives the relative poses of the parts (consistent even while the
    // object shows an interpolated pose).
    const btTransform hierarchyInv = rigidFrameOf(object).inverse();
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
    if (!rb.automaticCenterOfMass) com = toBt(rb.centerOfMass);
    else if (totalVolume > 0.0f) com = weighted / totalVolume;
    else if (!parts.empty()) {
        for (const Part& p : parts) com += p.pose.getOrigin();
        com /= static_cast<float>(parts.size());
    }
    rec.centerOfMass = rb.centerOfMass;
    rec.automaticCenterOfMass = rb.automaticCenterOfMass;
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
        const float share = totalVolume > 0.0f ? parts[i].volume / totalVolume : 1.0f / static_cast<float>(parts.size());
        const float m = mass * share;
        btVector3 local(0, 0, 0);
        rec.solids[i]->shape->calculateLocalInertia(m, local);
        const btMatrix3x3 r = childPose.getBasis();
        const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        tensor = tensor + r * diag * r.transpose();
        const btVector3 d = childPose.getOrigin();
        const float d2 = d.length2();
        tensor = tensor + btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                      -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),
                                      -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
    }
    btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
    const float floor = 0.1f * mass * 0.01f;   // a point mass still turns (a 0.1 m sphere)
    if (parts.empty()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    inertia.setValue(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
    rec.inertiaPerKg = inertia / mass;

    for (ColliderRec* p : rec.proxies) {
        const Transform& t = p->gameObject->transform();
        p->inBody = comInv * hierarchyInv * toBt(t.transformPoint(p->comp->center), t.rotation());
    }
    for (WheelRec* w : rec.wheels) {
        const Transform& t = w->gameObject->transform();
        const btTransform frame = hierarchyInv * toBt(t.transformPoint(w->comp->center), t.rotation());
        w->top = fromBt(frame.getOrigin());
        w->rotation = fromBt(frame.getRotation());
    }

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
    rec.body->setCenterOfMassTransform(objFrame * rec.comOffset);
    rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    applyBodySettings(rec);
    if (existed) {
        // Same motion, measured at the new centre of mass.
        const btVector3 newCom = rec.body->getCenterOfMassPosition();
        if (!rec.kinematic) {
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
        p->object->setWorldTransform(rec.body->getWorldTransform() * p->inBody);
        p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
        world->updateSingleAabb(p->object.get());
    }

    const glm::vec3 pos = fromBt(objFrame.getOrigin());
    const glm::quat rot = fromBt(objFrame.getRotation());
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

void PhysicsWorld::Impl::teleport(BodyRec& rec, const glm::vec3& position, const glm::quat& rotation) {
    const btTransform frame = toBt(position, glm::normalize(rotation)) * rec.comOffset;
    rec.body->setCenterOfMassTransform(frame);
    rec.body->setInterpolationWorldTransform(frame);
    rec.body->activate(true);
    if (rec.inWorld) world->updateSingleAabb(rec.body.get());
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
    rec.writtenPosition = t.localPosition;
    rec.writtenRotation = t.localRotation;
    rec.writtenParent = object.parent();
}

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
            world->refreshBroadphaseProxy(b.body.get());
        }
        const Transform& t = b.gameObject->transform();
        if (t.localPosition != b.writtenPosition || t.localRotation != b.writtenRotation ||
            b.gameObject->parent() != b.writtenParent) {
            teleport(b, t.position(), t.rotation());
        }
        if (rb.movePositionSet_ || rb.moveRotationSet_) {
            const btTransform current = objectFrame(b);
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
        if (b.sprungDirty) computeSprungMasses(b);
    }
}

// ---------------------------------------------------------------- joints

std::size_t PhysicsWorld::Impl::jointSettingsHash(const ConfigurableJoint& j) const {
    std::size_t h = std::hash<const void*>{}(j.connectedBody.get());
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto mixf = [&](float f) { mix(&f, sizeof f); };
    auto mixv = [&](const glm::vec3& v) { mixf(v.x), mixf(v.y), mixf(v.z); };
    mixv(j.anchor);
    if (!j.autoConfigureConnectedAnchor) mixv(j.connectedAnchor);
    mixv(j.axis);
    mixv(j.secondaryAxis);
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
    if (!own || !own->body || (otherRb && (!other || !other->body)) || own == other) return;   // retried next step

    const Transform& t = j.gameObject().transform();
    const btTransform objFrame = objectFrame(*own);
    const glm::vec3 scale = t.lossyScale();
    const btVector3 anchorWorld = objFrame * toBt(j.anchor * scale);
    glm::vec3 x = glm::length(j.axis) > 1e-6f ? glm::normalize(j.axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = j.secondaryAxis - x * glm::dot(x, j.secondaryAxis);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(0, 0, 1) - x * x.z;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    const btMatrix3x3 localBasis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform jointWorld(objFrame.getBasis() * localBasis, anchorWorld);
    const btTransform frameInA = own->body->getWorldTransform().inverse() * jointWorld;
    btTransform frameInB;
    if (other) {
        const btTransform otherObj = objectFrame(*other);
        const glm::vec3 otherScale = other->gameObject->transform().lossyScale();
        if (j.autoConfigureConnectedAnchor) {
            frameInB = other->body->getWorldTransform().inverse() * jointWorld;
            const btVector3 local = otherObj.inverse() * anchorWorld;
            j.connectedAnchor = fromBt(local) / glm::max(glm::abs(otherScale), glm::vec3(1e-6f));
        } else {
            const btVector3 point = otherObj * toBt(j.connectedAnchor * otherScale);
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
        range(linear[i], -std::abs(j.linearLimit.limit), std::abs(j.linearLimit.limit), lo, hi);
        linLo[i] = lo;
        linHi[i] = hi;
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
        range(angular[i], glm::radians(std::min(limits[i][0], limits[i][1])), glm::radians(std::max(limits[i][0], limits[i][1])),
              lo, hi);
        angLo[i] = lo;
        angHi[i] = hi;
        if (angular[i] == ConfigurableJointMotion::Limited && springs[i].spring > 0.0f) {
            c->enableSpring(3 + i, true);
            c->setStiffness(3 + i, springs[i].spring);
            c->setDamping(3 + i, springs[i].damper);
            c->setEquilibriumPoint(3 + i, 0.0f);
        }
    }
    c->setAngularLowerLimit(angLo);
    c->setAngularUpperLimit(angHi);
    const float breakAt = std::min(j.breakForce, j.breakTorque);
    c->setBreakingImpulseThreshold(std::isfinite(breakAt) ? breakAt * lastDt : SIMD_INFINITY);
    world->addConstraint(c.get(), !j.enableCollision);
    own->body->activate(true);
    if (other) other->body->activate(true);
    jr.constraint = std::move(c);
    jr.own = own;
    jr.other = other;
    jr.ownGeneration = own->generation;
    jr.otherGeneration = other ? other->generation : -1;
    jr.connectedSeen = otherRb;
    jr.settingsHash = jointSettingsHash(j);
}

void PhysicsWorld::Impl::syncJoints(float dt) {
    lastDt = dt;
    for (auto& up : joints) {
        JointRec& jr = *up;
        if (jr.broken) continue;
        const ConfigurableJoint& j = *jr.comp;
        const Rigidbody* ownRb = j.gameObject().getComponent<Rigidbody>();
        const BodyRec* own = ownRb ? ownRb->rec_ : nullptr;
        const Rigidbody* otherRb = j.connectedBody.get();
        const BodyRec* other = otherRb ? otherRb->rec_ : nullptr;
        const bool stale = !jr.constraint || own != jr.own || other != jr.other || otherRb != jr.connectedSeen ||
                           (own && own->generation != jr.ownGeneration) ||
                           (other && other->generation != jr.otherGeneration) || jointSettingsHash(j) != jr.settingsHash;
        if (stale) rebuildJoint(jr);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::syncBeforeStep(float dt) {
    syncMembership();
    syncColliders();
    if (rehome) {
        rehome = false;
        rehomeAll();
    }
    syncBodies();
    syncJoints(dt);
}

void PhysicsWorld::Impl::step(float dt) {
    syncBeforeStep(dt);
    for (auto& up : bodies) {
        BodyRec& b = *up;
        Rigidbody& rb = *b.comp;
        btRigidBody& body = *b.body;
        if (!b.kinematic) {
            // Drag as the component states it: each step the velocity loses drag * dt of itself.
            const float keep = std::max(0.0f, 1.0f - rb.drag * dt);
            const float keepAngular = std::max(0.0f, 1.0f - rb.angularDrag * dt);
            if (keep != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * keep);
            if (keepAngular != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * keepAngular);
            const glm::vec3 impulse = rb.pendingImpulse_ + rb.pendingForce_ * dt;
            const glm::vec3 angular = rb.pendingAngularImpulse_ + rb.pendingTorque_ * dt;
            if (impulse != glm::vec3(0.0f)) {
                body.applyCentralImpulse(toBt(impulse));
                body.activate(true);
            }
            if (angular != glm::vec3(0.0f)) {
                body.applyTorqueImpulse(toBt(angular));
                body.activate(true);
            }
        }
        rb.pendingImpulse_ = rb.pendingForce_ = rb.pendingAngularImpulse_ = rb.pendingTorque_ = glm::vec3(0.0f);
        b.preVelocity = fromBt(body.getLinearVelocity());
        b.preAngular = fromBt(body.getAngularVelocity());
        b.preCom = fromBt(body.getCenterOfMassPosition());
        if (!b.wheels.empty()) updateWheels(b, dt);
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
        if (up->gameObject->parent()) nested = true;
        else f(*up);
    }
    if (!nested) return;
    std::vector<std::pair<int, BodyRec*>> children;
    for (auto& up : bodies) {
        int depth = 0;
        for (const GameObject* o = up->gameObject->parent(); o; o = o->parent()) ++depth;
        if (depth > 0) children.emplace_back(depth, up.get());
    }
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
    b.body->setCenterOfMassTransform(toBt(b.curPosition, b.curRotation) * b.comOffset);
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    // Contacts made during the bad step hold bad points; they are rebuilt from the good pose.
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    world->updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::afterStep(float /*dt*/) {
    forEachBodyParentsFirst([this](BodyRec& b) {
        if (!finiteMotion(*b.body)) recoverFromNonFiniteMotion(b);
        const btTransform frame = objectFrame(b);
        const glm::vec3 pos = fromBt(frame.getOrigin());
        const glm::quat rot = glm::normalize(fromBt(frame.getRotation()));
        b.prevPosition = b.curPosition;
        b.prevRotation = b.curRotation;
        b.curPosition = pos;
        b.curRotation = rot;
        writePose(b, pos, rot);
        Rigidbody& rb = *b.comp;
        rb.velocity = fromBt(b.body->getLinearVelocity());
        rb.angularVelocity = fromBt(b.body->getAngularVelocity());
        b.writtenVelocity = rb.velocity;
        b.writtenAngular = rb.angularVelocity;
    });
    for (auto& up : joints) {
        JointRec& jr = *up;
        if (!jr.constraint || jr.constraint->isEnabled()) continue;
        // Broken: the joint goes, as a broken joint does.
        world->removeConstraint(jr.constraint.get());
        jr.constraint.reset();
        jr.broken = true;
        if (jr.alive) {
            log::info("physics", "joint on \"{}\" broke", jr.comp->gameObject().name);
            jr.comp->runtime().destroy(*jr.comp);
        }
    }
}

void PhysicsWorld::Impl::deliverContacts(float /*dt*/) {
    scratch.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = colliderOf(o0, pt.m_index0);
            ColliderRec* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            if (!layersCollide(c0->layer, c1->layer)) continue;   // a child on an ignored layer
            const bool swap = c0->id > c1->id;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            const std::uint64_t key = pairKey(a->id, b->id);
            PairContact* entry = nullptr;
            for (auto& e : scratch)
                if (e.key == key) entry = &e;
            if (!entry) {
                scratch.push_back({key, a, b, trigger, {}});
                entry = &scratch.back();
            }
            // m_normalWorldOnB points from body1 toward body0.
            const glm::vec3 n = fromBt(pt.m_normalWorldOnB);
            const glm::vec3 p = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            entry->points.push_back({p, swap ? -n : n, pt.getDistance()});
        }
    }
    std::sort(scratch.begin(), scratch.end(), [](const PairContact& x, const PairContact& y) { return x.key < y.key; });

    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<ContactPoint> points;   // normals toward a
        glm::vec3 velocityA{0.0f};          // of a's body at the first point, before the step
        glm::vec3 velocityB{0.0f};
    };
    std::vector<Event> events;
    std::vector<PairState> next;
    next.reserve(scratch.size());
    auto velocityAt = [](const ColliderRec* c, const glm::vec3& point) {
        if (!c->body || c->body->kinematic) return c->body ? fromBt(c->body->body->getLinearVelocity()) : glm::vec3(0.0f);
        return pointVelocity(c->body->preVelocity, c->body->preAngular, c->body->preCom, point);
    };
    std::size_t oldIndex = 0;
    for (PairContact& pc : scratch) {
        while (oldIndex < pairs.size() && pairs[oldIndex].key < pc.key) {
            const PairState& gone = pairs[oldIndex++];
            events.push_back({Kind::Exit, gone.trigger, gone.a, gone.b, {}, {}, {}});
        }
        const bool known = oldIndex < pairs.size() && pairs[oldIndex].key == pc.key;
        if (known) ++oldIndex;
        Event e{known ? Kind::Stay : Kind::Enter, pc.trigger, Ref<Collider>(pc.a->comp), Ref<Collider>(pc.b->comp),
                std::move(pc.points), {}, {}};
        if (!e.trigger && !e.points.empty()) {
            e.velocityA = velocityAt(pc.a, e.points.front().point);
            e.velocityB = velocityAt(pc.b, e.points.front().point);
        }
        next.push_back({pc.key, e.a, e.b, pc.trigger});
        events.push_back(std::move(e));
    }
    while (oldIndex < pairs.size()) {
        const PairState& gone = pairs[oldIndex++];
        events.push_back({Kind::Exit, gone.trigger, gone.a, gone.b, {}, {}, {}});
    }
    pairs = std::move(next);
    if (events.empty()) return;

    // Callbacks run now, outside Bullet: they may enable, disable or destroy anything.
    std::vector<Ref<Component>> receivers;
    auto collect = [&receivers](const Collider& c) {
        receivers.clear();
        auto add = [&receivers](const GameObject& o) {
            for (const auto& comp : o.components()) receivers.emplace_back(comp.get());
        };
        add(c.gameObject());
        if (const Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
    };
    auto ready = [](Component* c) { return c && !c->isDestroyed() && c->started() && c->isActiveAndEnabled(); };
    auto send = [&](Kind kind, bool trigger, Collider& self, const Ref<Collider>& otherRef, const Collision* collision) {
        collect(self);
        for (const auto& r : receivers) {
            Component* c = r.get();
            if (!ready(c)) continue;
            Collider* o = otherRef.get();
            if (!o) return;   // destroyed by an earlier callback
            Collider& other = *o;
            if (trigger) {
                if (kind == Kind::Enter) c->onTriggerEnter(other);
                else if (kind == Kind::Stay) c->onTriggerStay(other);
                else c->onTriggerExit(other);
            } else {
                if (kind == Kind::Enter) c->onCollisionEnter(*collision);
                else if (kind == Kind::Stay) c->onCollisionStay(*collision);
                else c->onCollisionExit(*collision);
            }
        }
    };
    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.trigger) {
            send(e.kind, true, *a, e.b, nullptr);
            if ((a = e.a.get()) && (b = e.b.get())) send(e.kind, true, *b, e.a, nullptr);
            continue;
        }
        Collision forA;
        forA.collider.reset(b);
        forA.gameObject.reset(&b->gameObject());
        forA.relativeVelocity = e.velocityB - e.velocityA;
        forA.contacts = e.points;
        send(e.kind, false, *a, e.b, &forA);
        if (!(a = e.a.get()) || !(b = e.b.get())) continue;
        Collision forB;
        forB.collider.reset(a);
        forB.gameObject.reset(&a->gameObject());
        forB.relativeVelocity = e.velocityA - e.velocityB;
        forB.contacts = std::move(e.points);
        for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
        send(e.kind, false, *b, e.a, &forB);
    }
}

void PhysicsWorld::Impl::showInterpolated() {
    forEachBodyParentsFirst([this](BodyRec& b) {
        const RigidbodyInterpolation mode = b.comp->interpolation;
        if (mode == RigidbodyInterpolation::None) return;
        const Transform& t = b.gameObject->transform();
        if (t.localPosition != b.writtenPosition || t.localRotation != b.writtenRotation ||
            b.gameObject->parent() != b.writtenParent) {
            teleport(b, t.position(), t.rotation());   // set by the game since the step: no blend
            return;
        }
        glm::vec3 pos;
        glm::quat rot;
        if (mode == RigidbodyInterpolation::Interpolate) {
            pos = glm::mix(b.prevPosition, b.curPosition, alpha);
            rot = glm::slerp(b.prevRotation, b.curRotation, alpha);
        } else {
            const float ahead = alpha * lastDt;
            pos = b.curPosition + b.comp->velocity * ahead;
            const glm::vec3 w = b.comp->angularVelocity * ahead;
            const float angle = glm::length(w);
            rot = angle > 1e-9f ? glm::normalize(glm::angleAxis(angle, w / angle) * b.curRotation) : b.curRotation;
        }
        writePose(b, pos, rot);
    });
}

// ---------------------------------------------------------------- queries

namespace {
// Walks the broadphase along the ray like btCollisionWorld::rayTest, but answers a plain box
// with the exact slab test instead of Bullet's GJK cast (which callers refined to the slab
// result anyway): wheel rays against the ground and the level's boxes were most of a step.
// Every other shape, and a ray that starts inside a box, goes through Bullet's own test.
void castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    struct Walker final : btBroadphaseRayCallback {
        btCollisionWorld::RayResultCallback& result;
        btTransform fromFrame, toFrame;
        btVector3 fromWorld, toWorld;
        Walker(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
            : result(r), fromWorld(f), toWorld(t) {
            fromFrame.setIdentity();
            fromFrame.setOrigin(f);
            toFrame.setIdentity();
            toFrame.setOrigin(t);
            btVector3 dir = (t - f).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
            }
            m_lambda_max = dir.dot(t - f);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (result.m_closestHitFraction == btScalar(0)) return false;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!result.needsCollision(object->getBroadphaseHandle())) return true;
            const btCollisionShape* shape = object->getCollisionShape();
            const btTransform& frame = object->getWorldTransform();
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                const btVector3 localFrom = frame.invXform(fromWorld);
                const btVector3 offset = localFrom.absolute();
                const bool startsInside = offset.x() <= half.x() && offset.y() <= half.y() && offset.z() <= half.z();
                if (!startsInside) {
                    btScalar param = 1.0f;
                    btVector3 localNormal(0, 0, 0);
                    if (btRayAabb(localFrom, frame.invXform(toWorld), -half, half, param, localNormal) &&
                        param <= result.m_closestHitFraction) {
                        btCollisionWorld::LocalRayResult hit(object, nullptr, frame.getBasis() * localNormal, param);
                        result.addSingleResult(hit, true);
                    }
                    return true;
                }
            }
            btCollisionWorld::rayTestSingle(fromFrame, toFrame, object, shape, frame, result);
            return true;
        }
    } walker(from, to, result);
    world.getBroadphase()->rayTest(from, to, walker);
}
}  // namespace

std::optional<RayHit> PhysicsWorld::Impl::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                  int layerMask, QueryTriggers triggers, const BodyRec* exclude) {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    const float distance = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRayLength) : kMaxRayLength;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * distance);

    struct Callback final : btCollisionWorld::RayResultCallback {
        const PhysicsWorld::Impl* impl = nullptr;
        std::uint32_t mask = 0;
        bool ignoreTriggers = false;
        const BodyRec* exclude = nullptr;
        ColliderRec* hit = nullptr;
        btVector3 normal{0, 0, 0};
        btVector3 from{0, 0, 0};
        btVector3 to{0, 0, 0};
        // Bullet casts rays at convex shapes with GJK, whose error grows with the shape: on a
        // 400 m ground box it is a millimetre, and different under each wheel. A box hit is
        // redone exactly with the slab test.
        void refineOnBox(const btCollisionObject* object, int child, btScalar& fraction, btVector3& n) const {
            const btCollisionShape* shape = object->getCollisionShape();
            btTransform frame = object->getWorldTransform();
            if (shape->isCompound()) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                if (child < 0 || child >= compound->getNumChildShapes()) return;
                frame = frame * compound->getChildTransform(child);
                shape = compound->getChildShape(child);
            }
            if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btScalar param = 1.0f;
            btVector3 localNormal(0, 0, 0);
            // A ray from inside the box (or on its surface) gets no face: keep Bullet's answer.
            if (btRayAabb(frame.invXform(from), frame.invXform(to), -half, half, param, localNormal) &&
                !localNormal.fuzzyZero()) {
                fraction = param;
                n = frame.getBasis() * localNormal;
            }
        }
        // The object's layer as it is now: a layer set since the last step already counts.
        [[nodiscard]] bool inMask(const ColliderRec* c) const {
            const int layer = c->gameObject->layer;
            return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u) != 0;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kOwnerBody) return static_cast<const BodyRec*>(o->getUserPointer()) != exclude;
            if (o->getUserIndex() != kOwnerCollider) return false;
            const auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
            if (exclude && c->body == exclude) return false;
            if (ignoreTriggers && c->trigger) return false;
            return inMask(c);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRec* c = impl->colliderOf(r.m_collisionObject, child);
            if (!c || !inMask(c) || (ignoreTriggers && c->trigger)) return m_closestHitFraction;
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            btScalar fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            refineOnBox(r.m_collisionObject, child, fraction, n);
            if (fraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = fraction;
            m_collisionObject = r.m_collisionObject;
            hit = c;
            normal = n;
            return fraction;
        }
    } cb;
    cb.impl = this;
    // GJK is exact to float precision on large boxes (a 400 m ground), where Bullet's
    // default sub-simplex cast is off by centimetres: enough to tilt a car on its wheels.
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.mask = static_cast<std::uint32_t>(layerMask);
    cb.ignoreTriggers = triggers == QueryTriggers::Ignore;
    cb.exclude = exclude;
    cb.from = from;
    cb.to = to;
    castRay(*world, from, to, cb);
    if (!cb.hit) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = fromBt(cb.normal);
    // A ray that starts inside a shape may come back without a usable normal: face the ray.
    n = glm::length(n) > 1e-9f && std::isfinite(n.x + n.y + n.z) ? glm::normalize(n) : -dir;
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    hit.collider.reset(cb.hit->comp);
    if (cb.hit->body) hit.rigidbody.reset(cb.hit->body->comp);
    return hit;
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) { return runtime.service<PhysicsWorld>(); }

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
    if (w.stepsThisFrame >= kMaxFixedStepsPerFrame || w.accumulator + kTimeEpsilon >= fixed) w.accumulator = 0.0;
    w.alpha = fixed > 0.0 ? static_cast<float>(std::clamp(w.accumulator / fixed, 0.0, 1.0)) : 0.0f;
    w.showInterpolated();
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->settings.gravity = g;
    impl_->world->setGravity(toBt(g));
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
    if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
    const std::uint32_t bitB = 1u << layerB;
    const std::uint32_t bitA = 1u << layerA;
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

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    impl_->syncMembership();
    return impl_->raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

float PhysicsWorld::interpolationAlpha() const { return impl_->alpha; }
long PhysicsWorld::stepCount() const { return impl_->stepCount; }

WorldStats PhysicsWorld::stats() const {
    WorldStats s;
    for (const auto& b : impl_->bodies) s.bodies += b->inWorld ? 1 : 0;
    for (const auto& c : impl_->colliders) {
        if (c->object && !c->body) ++s.staticColliders;
        if (c->object && c->body) ++s.triggerProxies;
    }
    s.wheels = static_cast<int>(impl_->wheels.size());
    for (const auto& j : impl_->joints) s.joints += j->constraint ? 1 : 0;
    s.contactPairs = static_cast<int>(impl_->pairs.size());
    return s;
}

}  // namespace bayline::physics
