#pragma once
// Rays and ray-cast hits. A ray through a camera comes from the camera itself
// (render::Camera::screenPointToRay / viewportPointToRay): physics::Ray converts from any
// ray type with `origin` and `direction`, so `world.raycast(camera.screenPointToRay(p))`
// works without physics knowing about rendering.
#include <concepts>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
}

namespace bayline::physics {

class Collider;
class Rigidbody;

template <typename R>
concept RayLike = requires(const R& r) {
    { r.origin } -> std::convertible_to<glm::vec3>;
    { r.direction } -> std::convertible_to<glm::vec3>;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};   // unit length

    Ray() = default;
    Ray(const glm::vec3& from, const glm::vec3& dir) : origin(from), direction(dir) {}
    template <RayLike R>
        requires(!std::same_as<R, Ray>)
    Ray(const R& other) : origin(other.origin), direction(other.direction) {}   // NOLINT: implicit on purpose

    [[nodiscard]] glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // surface normal at the hit, facing the ray
    float distance = 0.0f;    // from the ray origin, metres
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;   // empty for a static collider

    // The collider's object.
    [[nodiscard]] GameObject* gameObject() const;
    // What the game means by "the object hit": the rigid body's object when the collider
    // belongs to one (a car's child collider reports the car), else the collider's object.
    [[nodiscard]] GameObject* transformObject() const;
};

}  // namespace bayline::physics
