#pragma once
// The physics service: a Bullet world stepped in the frame loop's fixed 0.02 s steps.
//
// Each physics step (frame phase 3, after every component's fixedUpdate):
//   1. sync: bodies, colliders, wheels and joints enabled or disabled since the last step
//      join or leave the world; a moved static collider or a teleported body (its object's
//      transform set by code) is put where its transform says, and its interpolation restarts
//   2. wheel colliders cast their suspension rays and apply tyre and spring forces
//   3. stepSimulation(dt, 1, dt): exactly one Bullet step of dt
//   4. body poses go back to their transforms (interpolated bodies: see below)
//   5. contact pairs are read from the contact manifolds and diffed against the last step;
//      trigger and collision enter/stay/exit callbacks run, never from inside Bullet
// After the frame's last step (frame phase 4, before update) interpolated bodies show the
// pose between their last two steps that the leftover frame time calls for, so a camera
// following the car at 60 frames per second does not judder against 50 steps per second.
//
// Callbacks go to every started, active and enabled component of the collider's object and,
// for a child collider of a rigid body, of the body's object too. Collision callbacks need a
// non-kinematic rigid body on one side, trigger callbacks a rigid body (kinematic allowed).
// A collider that is disabled or destroyed while touching gets no exit callback. A
// collision tells the other collider, every contact point of the pair (normals from the
// other collider toward this one) and the relative velocity: the other body's velocity
// minus this one's at the first contact point, as they were before the step (the impact
// speed of a crash, not the rebound). Triggers overlap by the manifolds' points (at or
// inside the surface); a collision touches up to 1 cm apart.
//
// Layers: pairs form by the layer collision matrix of their objects' layers. A rigid body
// collides as one compound with its object's layer; child colliders on other layers still
// get their own layer for callbacks and ray casts. Friction and bounciness combine as
// Bullet combines them (the product of the two colliders' values).
#include <limits>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/service.hpp"
#include "platform/physics/ray.hpp"

namespace bayline {
class Runtime;
class Scene;
}  // namespace bayline

namespace bayline::physics {

inline constexpr int kLayerCount = 32;
inline constexpr int kAllLayers = -1;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

enum class QueryTriggers { Collide, Ignore };

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
};

struct WorldStats {
    int bodies = 0;        // rigid bodies in the world
    int staticColliders = 0;
    int triggerProxies = 0;   // trigger colliders riding on a rigid body
    int wheels = 0;
    int joints = 0;
    int contactPairs = 0;  // trigger and collision pairs touching after the last step
};

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The service of a runtime, or nullptr when physics is not installed.
    [[nodiscard]] static PhysicsWorld* of(const Runtime& runtime);

    void beginFrame(Runtime& runtime) override;
    void physicsStep(Runtime& runtime, float dt) override;
    void uiEvents(Runtime& runtime) override;

    [[nodiscard]] glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // The layer collision matrix (symmetric); every pair collides until told otherwise.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // Closest hit along the ray within maxDistance (kUnlimited: no limit) on the layers of
    // layerMask. Sees the world as of the last physics step.
    [[nodiscard]] std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance = kUnlimited, int layerMask = kDefaultRaycastLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    [[nodiscard]] std::optional<RayHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                                int layerMask = kDefaultRaycastLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // 0..1: how far the leftover frame time has gone into the next step; interpolated
    // bodies and wheel poses show prev + (current - prev) * alpha.
    [[nodiscard]] float interpolationAlpha() const;
    [[nodiscard]] long stepCount() const;
    [[nodiscard]] WorldStats stats() const;

    struct Impl;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class WheelCollider;
    friend class ConfigurableJoint;
    friend PhysicsWorld& installPhysicsWorld(Runtime& runtime, const WorldSettings& settings);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bayline::physics
