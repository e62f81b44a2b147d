// Contacts: which pairs the broadphase lets form, and after each step the touching pairs
// read from the manifolds, diffed against the last step and delivered as trigger and
// collision enter/stay/exit callbacks.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

namespace {

constexpr float kContactSlop = 0.01f;   // m: a collision touches up to this separation

// The smaller id always lands in the high half, so the key is the same whichever collider comes
// first: (7, 3) and (3, 7) both give 3 << 32 | 7. Sorting by key therefore orders pairs by lower
// id, then by higher id.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The spin adds angular × arm to the linear velocity: with angular (0, 2, 0) and a point 1 m along
// +x from the centre of mass, it adds (0, 0, -2) m/s.
glm::vec3 pointVelocity(const glm::vec3& linear, const glm::vec3& angular, const glm::vec3& com, const glm::vec3& point) {
    return linear + glm::cross(angular, point - com);
}

}  // namespace

// ---------------------------------------------------------------- pairing

bool PhysicsWorld::Impl::shouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const BodyRec* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
    };
    // The user index must be read before the user pointer is cast, as it tells which record type
    // is behind it. A trigger riding on a body reports that body but leaves dynamic false, which
    // does no harm because dynamic is only consulted when neither side is a trigger.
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
    // A body's compound carries one layer here, the body's own, so deliverContacts checks the
    // layers again for each child collider.
    if (!layersCollide(sa.layer, sb.layer)) return false;
    if (!sa.trigger && !sb.trigger) return sa.dynamic || sb.dynamic;   // collisions need a moving body
    return sa.body != nullptr || sb.body != nullptr;                  // triggers need a rigid body
}

// Forgotten pairs produce no exit callback, since exits are generated only from what is left in
// pairs. Erasing keeps the remaining order, which the merge in deliverContacts relies on.
void PhysicsWorld::Impl::forgetPairsOf(std::uint32_t id) {
    std::erase_if(pairs, [id](const PairState& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == id || static_cast<std::uint32_t>(p.key & 0xffffffffu) == id;
    });
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::deliverContacts(float /*dt*/) {
    scratch.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points is not a
        // touch.
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // A body's solid colliders share one compound object, so the collider has to be found
            // per point from the child index. One manifold can feed several pairs.
            ColliderRec* c0 = colliderOf(o0, pt.m_index0);
            ColliderRec* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Bullet also reports points that are still slightly apart. A gap of 0.005 m counts as
            // a collision but not as a trigger overlap, which needs a distance of zero or less.
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            if (!layersCollide(c0->layer, c1->layer)) continue;   // a child on an ignored layer
            // Bullet's body order says nothing about ids, so the pair is put in id order here and
            // the normal below is flipped to match.
            const bool swap = c0->id > c1->id;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            const std::uint64_t key = pairKey(a->id, b->id);
            PairContact* entry = nullptr;
            // Points of one pair are gathered in a single entry, even across manifolds. The entry
            // is looked up afresh for each point because push_back may move the vector's storage.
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
    // Dynamic bodies use the velocities saved before the step, because the solver has already
    // changed the current ones by the time contacts are read. Kinematic bodies give their current
    // linear velocity without spin, and static colliders give zero.
    auto velocityAt = [](const ColliderRec* c, const glm::vec3& point) {
        if (!c->body || c->body->kinematic) return c->body ? fromBt(c->body->body->getLinearVelocity()) : glm::vec3(0.0f);
        return pointVelocity(c->body->preVelocity, c->body->preAngular, c->body->preCom, point);
    };
    // Both lists are sorted by key, so one merge pass finds the differences. With old keys {1, 3}
    // and new keys {1, 2}, 1 becomes Stay, 2 becomes Enter and 3, left over at the end, becomes
    // Exit.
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
        // This copies the references out of e, so it has to come before e is moved into events.
        next.push_back({pc.key, e.a, e.b, pc.trigger});
        events.push_back(std::move(e));
    }
    while (oldIndex < pairs.size()) {
        const PairState& gone = pairs[oldIndex++];
        events.push_back({Kind::Exit, gone.trigger, gone.a, gone.b, {}, {}, {}});
    }
    // The new state is stored before callbacks run, so a forgetPairsOf made during one edits the
    // list the next step will compare against.
    pairs = std::move(next);
    if (events.empty()) return;

    // Callbacks run now, outside Bullet: they may enable, disable or destroy anything.
    std::vector<Ref<Component>> receivers;
    // The receivers are the components on the collider's own object plus those on its body's
    // object when that differs. They are copied as references first, so callbacks may change the
    // component lists without upsetting the loop.
    auto collect = [&receivers](const Collider& c) {
        receivers.clear();
        auto add = [&receivers](const GameObject& o) {
            for (const auto& comp : o.components()) receivers.emplace_back(comp.get());
        };
        add(c.gameObject());
        if (const Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
    };
    // Checked just before each call, since an earlier receiver may have disabled or destroyed this
    // one.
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
        // An Exit whose partner has been destroyed is dropped here, so the survivor gets no exit
        // callback for it.
        if (!a || !b) continue;
        if (e.trigger) {
            send(e.kind, true, *a, e.b, nullptr);
            // Both references are resolved again because the callbacks on a's side may have
            // destroyed either collider.
            if ((a = e.a.get()) && (b = e.b.get())) send(e.kind, true, *b, e.a, nullptr);
            continue;
        }
        Collision forA;
        forA.collider.reset(b);
        forA.gameObject.reset(&b->gameObject());
        // The velocity is the other side's minus the receiver's own: if a moves at 5 m/s along x
        // into a resting b, a sees -5 and b sees +5. Exit events carry zero velocities and no
        // points.
        forA.relativeVelocity = e.velocityB - e.velocityA;
        forA.contacts = e.points;
        send(e.kind, false, *a, e.b, &forA);
        if (!(a = e.a.get()) || !(b = e.b.get())) continue;
        Collision forB;
        forB.collider.reset(a);
        forB.gameObject.reset(&a->gameObject());
        forB.relativeVelocity = e.velocityA - e.velocityB;
        forB.contacts = std::move(e.points);
        // The stored normals point toward a, so b's copy is flipped and each receiver sees normals
        // pointing toward itself.
        for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
        send(e.kind, false, *b, e.a, &forB);
    }
}

}  // namespace bayline::physics
