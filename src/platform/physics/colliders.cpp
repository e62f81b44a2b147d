/*
 * Turns collider components into Bullet shapes. Enabling a collider queues it with the physics
 * world, if there is one, and disabling it removes its record again. Each collider type condenses
 * the settings its shape depends on into a ShapeKey, which buildColliderShape stores beside the
 * shape it builds, so that a later key can be compared with it. Mesh colliders first expand to a
 * plain triangle list, from which either a convex hull or a static triangle tree is made.
 */
#include "platform/physics/colliders.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

// ---------------------------------------------------------------- component side

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->impl_->enqueue(*this);
}

void Collider::onDisable() {
    if (rec_) rec_->impl->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return rec_ && rec_->body ? rec_->body->comp : nullptr; }

// Floats are compared exactly, so the smallest edit counts as a change; a key holding not-a-number
// is unequal even to itself.
bool Collider::ShapeKey::operator==(const ShapeKey& other) const {
    return values == other.values && counts[0] == other.counts[0] && counts[1] == other.counts[1] &&
           meshHash == other.meshHash;
}

// The base fills slots 0 to 2; derived types start at slot 3 so that they never overwrite the
// centre.
Collider::ShapeKey Collider::shapeKey() const {
    ShapeKey k;
    k.values[0] = center.x;
    k.values[1] = center.y;
    k.values[2] = center.z;
    return k;
}

Collider::ShapeKey BoxCollider::shapeKey() const {
    ShapeKey k = Collider::shapeKey();
    k.values[3] = size.x;
    k.values[4] = size.y;
    k.values[5] = size.z;
    return k;
}

Collider::ShapeKey SphereCollider::shapeKey() const {
    ShapeKey k = Collider::shapeKey();
    k.values[3] = radius;
    return k;
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    ShapeKey k = Collider::shapeKey();
    k.values[3] = radius;
    k.values[4] = height;
    // Stored before the clamp in buildColliderShape, so directions 2 and 5 give different keys for
    // the same shape.
    k.values[5] = static_cast<float>(direction);
    return k;
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    ShapeKey k = Collider::shapeKey();
    k.counts[0] = vertices.size();
    k.counts[1] = triangles.size();
    // Toggling convex shifts this sum by one, so it always alters the key.
    k.meshHash = std::hash<std::string>{}(mesh) * 31u + (convex ? 1u : 0u);
    return k;
}

std::vector<glm::vec3> MeshCollider::triangleVertices() const {
    std::vector<glm::vec3> out;
    if (mesh == "box") {
        // A 1 m cube centred on the origin, outward-facing triangles.
        const glm::vec3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
        const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
        for (const auto& f : faces)
            for (int i : f) out.push_back(c[i]);
        return out;
    }
    if (mesh == "plane") {
        const glm::vec3 a{-5, 0, -5}, b{5, 0, -5}, c{5, 0, 5}, d{-5, 0, 5};
        // Wound so that (c - a) x (b - a) points to +y: (10, 0, 10) x (10, 0, 0) = (0, 100, 0).
        out = {a, c, b, a, d, c};
        return out;
    }
    // An unknown name yields no triangles, which buildColliderShape turns into an empty shape.
    if (!mesh.empty()) return out;
    // Leftover indices are ignored: seven indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = triangles[i + k];
            if (index < 0 || index >= static_cast<int>(vertices.size())) {
                // One bad index drops its whole triangle: at k = 2 the two vertices already added
                // are taken out again, so the list stays a multiple of three.
                out.resize(out.size() - k);
                break;
            }
            out.push_back(vertices[static_cast<std::size_t>(index)]);
        }
    }
    return out;
}

// ---------------------------------------------------------------- Bullet shapes

void PhysicsWorld::Impl::buildColliderShape(ColliderRec& rec) {
    Collider& comp = *rec.comp;
    const glm::vec3 s = glm::abs(rec.gameObject->transform().lossyScale());
    rec.key = comp.shapeKey();
    // The shape goes before the mesh, because a triangle tree shape points into rec.mesh without
    // owning it.
    rec.shape.reset();
    rec.mesh.reset();
    // Stays 0 for empty shapes and for static triangle meshes.
    rec.volume = 0.0f;
    constexpr float kMinSize = 1e-3f;
    constexpr float kPi = std::numbers::pi_v<float>;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&comp)) {
        const glm::vec3 half = glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(kMinSize));
        auto shape = std::make_unique<btBoxShape>(toBt(half));
        // The default 4 cm margin sits inside the box; thin boxes get a thinner one.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        rec.volume = 8.0f * half.x * half.y * half.z;
        rec.shape = std::move(shape);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&comp)) {
        // A Bullet sphere cannot be squashed, so the largest axis decides: radius 0.5 under scale
        // (1, 2, 1) gives 1.
        const float r = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), kMinSize);
        rec.shape = std::make_unique<btSphereShape>(r);
        rec.volume = 4.0f / 3.0f * kPi * r * r * r;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&comp)) {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = std::max(std::abs(capsule->radius) * across, kMinSize);
        // Bullet's capsule length leaves out the caps: height 2 with radius 0.5 gives a cylinder
        // of 1. A height below two radii gives 0, which is a sphere.
        const float cylinder = std::max(std::abs(capsule->height) * s[axis] - 2.0f * r, 0.0f);
        if (axis == 0) rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        rec.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    } else if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&comp)) {
        std::vector<glm::vec3> tris = meshCollider->triangleVertices();
        for (glm::vec3& v : tris) v *= s;
        const bool hull = rec.body != nullptr || meshCollider->convex;
        if (tris.size() < 3) {
            rec.shape = std::make_unique<btEmptyShape>();
        } else if (hull) {
            auto shape = std::make_unique<btConvexHullShape>();
            // False puts off the bounds update, which is then done once for all points below.
            for (const glm::vec3& v : tris) shape->addPoint(toBt(v), false);
            shape->recalcLocalAabb();
            shape->setMargin(0.01f);   // a hull's margin lies outside it: keep it thin
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = hi - lo;
            rec.volume = 0.5f * std::abs(ext.x() * ext.y() * ext.z());   // about what a hull fills of its box
            rec.shape = std::move(shape);
        } else {
            rec.mesh = std::make_unique<btTriangleMesh>();
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
                rec.mesh->addTriangle(toBt(tris[i]), toBt(tris[i + 1]), toBt(tris[i + 2]), false);
            // The shape keeps only a pointer to rec.mesh, so the mesh must live as long as the
            // shape.
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
        }
    } else {
        rec.shape = std::make_unique<btEmptyShape>();
    }
}

}  // namespace bayline::physics
