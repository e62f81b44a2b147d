#pragma once
// Colliders: the shapes that touch. A collider belongs to the nearest rigid body on its
// object or above it; without one it is static (it may still be moved by its transform,
// which the world notices at the next step). Sizes are in the object's local space and
// scale with the object's world scale as it was when the collider joined the world.
//
// A trigger (isTrigger) has no contact response: it reports enter, stay and exit of the
// colliders overlapping it, judged from the contact manifolds (not bounding boxes).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/physics_world.hpp"

namespace bayline::physics {

namespace detail {
struct ColliderRec;
}

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};      // shape centre in the object's local space
    float friction = 0.6f;       // Coulomb coefficient; a body takes its first solid collider's
    float bounciness = 0.0f;     // restitution 0..1, likewise

    void onEnable() override;
    void onDisable() override;

    // The rigid body this collider moves with, or nullptr for a static collider (or one
    // not yet in the world).
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    // Everything the built shape depends on, so the world notices a change (a mesh by its
    // primitive name and sizes, not every vertex).
    struct ShapeKey {
        std::array<float, 10> values{};
        std::size_t counts[2]{0, 0};
        std::size_t meshHash = 0;
        bool operator==(const ShapeKey& other) const;
    };
    [[nodiscard]] virtual ShapeKey shapeKey() const;

private:
    friend struct PhysicsWorld::Impl;
    detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    [[nodiscard]] ShapeKey shapeKey() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    [[nodiscard]] ShapeKey shapeKey() const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;   // end to end, caps included
    int direction = 1;     // axis of the capsule: 0 x, 1 y, 2 z
    [[nodiscard]] ShapeKey shapeKey() const override;
};

// A triangle mesh: the built-in "box" (1 m cube) or "plane" (10 x 10 m in x-z, facing +y)
// primitives, or the designer's vertices and triangles (three indices each). On a rigid
// body (or with convex set) it collides as the convex hull of its vertices; static, as the
// triangles themselves.
class MeshCollider final : public Collider {
public:
    std::string mesh = "box";          // "box", "plane", or "" for vertices/triangles
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    bool convex = false;
    [[nodiscard]] ShapeKey shapeKey() const override;

    // The triangle list the collider stands for (vertices in local space, three per triangle).
    [[nodiscard]] std::vector<glm::vec3> triangleVertices() const;
};

}  // namespace bayline::physics
