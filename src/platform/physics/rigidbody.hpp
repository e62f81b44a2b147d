#pragma once
// Rigidbody: makes its object move under physics. The colliders on its object and on its
// children (down to a child with a rigid body of its own) form its shape; wheel colliders
// among them hang their suspension on it.
//
// The fields are read every physics step, so game code sets them as plain values
// (`rigid->drag = 0.1f;`). velocity and angularVelocity show the body's state after the
// last step; writing one of them sets the body's velocity at the next step. Setting the
// object's transform teleports the body (and restarts its interpolation).
#include <array>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/physics/physics_world.hpp"

namespace bayline::physics {

namespace detail {
struct BodyRec;
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

enum class ForceMode {
    Force,            // newtons, applied over the step
    Acceleration,     // m/s², mass ignored
    Impulse,          // N·s, at once
    VelocityChange,   // m/s, at once, mass ignored
};

class Rigidbody final : public Component {
public:
    float mass = 1.0f;            // kg
    float drag = 0.0f;            // 1/s: each step the velocity loses drag * dt of itself
    float angularDrag = 0.05f;    // 1/s, the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;     // moved by its transform (or movePosition), never by forces
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    bool freezeRotation = false;
    // In the object's local space (metres, before the object's scale). While
    // automaticCenterOfMass is set the centre of the colliders' volumes is used instead.
    glm::vec3 centerOfMass{0.0f};
    bool automaticCenterOfMass = true;

    glm::vec3 velocity{0.0f};         // m/s, world
    glm::vec3 angularVelocity{0.0f};  // rad/s, world

    void onEnable() override;
    void onDisable() override;

    // Fixes the centre of mass (turns the automatic one off).
    void setCenterOfMass(const glm::vec3& local);
    // The centre of mass in use, in world space (after the last step).
    [[nodiscard]] glm::vec3 worldCenterOfMass() const;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Velocity of a world point fixed to the body.
    [[nodiscard]] glm::vec3 getPointVelocity(const glm::vec3& worldPoint) const;
    // The body's pose in the physics world after the last step (the transform may show an
    // interpolated one).
    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;
    // Kinematic bodies: move there during the next step, pushing what is in the way.
    void movePosition(const glm::vec3& worldPosition);
    void moveRotation(const glm::quat& worldRotation);
    [[nodiscard]] bool isSleeping() const;
    void wakeUp();

private:
    friend struct PhysicsWorld::Impl;
    detail::BodyRec* rec_ = nullptr;
    // Forces and impulses given since the last step, applied at its start.
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};      // N·s at the centre of mass
    glm::vec3 pendingAngularImpulse_{0.0f};
    bool movePositionSet_ = false;
    bool moveRotationSet_ = false;
    glm::vec3 moveTargetPosition_{0.0f};
    glm::quat moveTargetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool wakeRequested_ = false;
};

}  // namespace bayline::physics

namespace bayline {
template <>
struct EnumNames<physics::RigidbodyInterpolation> {
    static constexpr std::array entries{std::pair{physics::RigidbodyInterpolation::None, "None"},
                                        std::pair{physics::RigidbodyInterpolation::Interpolate, "Interpolate"},
                                        std::pair{physics::RigidbodyInterpolation::Extrapolate, "Extrapolate"}};
};
}  // namespace bayline
