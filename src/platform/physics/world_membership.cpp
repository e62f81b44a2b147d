// Which components the world holds: records made for the components enabled since the last
// sync, colliders and wheels re-homed when a body comes or goes, records dropped on disable.
#include <algorithm>

#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

namespace {

// Erasing destroys the record, so the caller must clear the component's rec_ and any other pointer
// to it first. The other records keep their addresses because the list holds pointers.
template <typename Rec>
void eraseRec(std::vector<std::unique_ptr<Rec>>& list, const Rec* rec) {
    auto it = std::find_if(list.begin(), list.end(), [rec](const auto& p) { return p.get() == rec; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- membership

void PhysicsWorld::Impl::enqueue(Component& c) { pending.emplace_back(&c); }

// The search starts at the object itself and climbs, so the closest body wins. A Rigidbody without
// a record, for example one not yet processed, is passed over in favour of one higher up.
BodyRec* PhysicsWorld::Impl::nearestBody(const GameObject& from) const {
    for (const GameObject* o = &from; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->rec_ && !rb->isDestroyed()) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::Impl::processPending() {
    if (pending.empty()) return;
    // The queue is emptied first, so anything enqueued while this runs waits for the next sync.
    // Components no longer live are dropped and have to be enqueued again.
    std::vector<Ref<Component>> list = std::move(pending);
    pending.clear();
    auto live = [](const Ref<Component>& r) -> Component* {
        Component* c = r.get();
        return c && !c->isDestroyed() && c->isActiveAndEnabled() ? c : nullptr;
    };
    // Bodies first, so colliders and wheels enabled with them find them.
    for (const auto& r : list) {
        auto* rb = dynamic_cast<Rigidbody*>(live(r));
        // An existing record means the component was queued twice, and a second record would leave
        // two claiming it.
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
        // A new wheel starts fully extended, with the previous value equal, so interpolation sees
        // no jump.
        rec->extension = w->suspensionDistance;
        rec->prevExtension = rec->extension;
        w->rec_ = rec.get();
        WheelRec& ref = *rec;
        wheels.push_back(std::move(rec));
        attachWheel(ref);
    }
    // Joints only get a record here. The empty constraint makes syncJoints build it once the
    // bodies are ready.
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
        // Colliders that already have the right home are left alone, so a body coming or going
        // disturbs only those it affects.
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
                // Losing a wheel changes how the body's mass is shared among the rest.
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
    // Rebuilding comes last, so a body that gained or lost several colliders above is rebuilt once
    // with its final set.
    for (auto& b : bodies)
        if (b->shapeDirty) rebuildBody(*b);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    if (!rec) return;
    // Joints go first, while the Bullet body their constraints refer to still exists.
    dropJointsOf(*rec);
    // Its colliders and wheels leave with it and come back static (or on a body above) at
    // the next sync.
    for (ColliderRec* c : std::vector<ColliderRec*>(rec->solids)) detachCollider(*c);
    // The loop walks a copy, so detaching may edit the record's own list.
    for (ColliderRec* c : std::vector<ColliderRec*>(rec->proxies)) detachCollider(*c);
    // The wheel records outlive the body, so their pointers to it must be cleared before it is
    // freed.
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
    // The collider has to leave the world and its body while its record, which owns the shape,
    // still exists.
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
    // Without a record no step will update the wheel, so a stale grounded state would otherwise
    // remain.
    w.isGrounded = false;
    eraseRec(wheels, rec);
}

void PhysicsWorld::Impl::removeJoint(ConfigurableJoint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    // The world holds a plain pointer to the constraint, so it must let go before the constraint
    // is freed.
    if (rec->constraint) world->removeConstraint(rec->constraint.get());
    rec->constraint.reset();
    j.rec_ = nullptr;
    eraseRec(joints, rec);
}

}  // namespace bayline::physics
