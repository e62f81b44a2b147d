// Colliders in the world: a solid child of its body's compound, a trigger riding on a body,
// or a static object placed where its transform says.
#include <algorithm>

#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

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

}  // namespace bayline::physics
