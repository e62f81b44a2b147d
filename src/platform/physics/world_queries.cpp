// Queries: which collider and body a Bullet object stands for, and ray casts.
#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace bayline::physics {

using namespace detail;

namespace {

constexpr float kMaxRayLength = 100000.0f;   // m: "unlimited" rays stop here

}  // namespace

// ---------------------------------------------------------------- queries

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

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    impl_->syncMembership();
    return impl_->raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

}  // namespace bayline::physics
