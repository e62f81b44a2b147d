#pragma once
// ConfigurableJoint: ties the rigid body on its own object to connectedBody (or, when that
// is empty, to the world) on a Bullet 6-DoF spring constraint.
//
// The joint frame sits at anchor on the own body with x along axis and y along
// secondaryAxis (made orthogonal); the pose of the two bodies when the joint is built is
// its rest pose. Each of the six axes is Locked, Limited or Free; a limited axis with a
// spring above 0 is also pulled towards the rest pose by that spring and damper.
// Changing connectedBody, enableCollision or any setting rebuilds the joint at the next
// step from the bodies' poses at that moment.
#include <array>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/physics/physics_world.hpp"

namespace bayline::physics {

namespace detail {
struct JointRec;
}

class Rigidbody;

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct SoftJointLimit {
    float limit = 0.0f;   // metres for linear, degrees for angular
    static void describeFields(FieldListOf<SoftJointLimit> auto& f) { f.field("limit", &SoftJointLimit::limit); }
};

struct SoftJointLimitSpring {
    float spring = 0.0f;   // N/m or N·m/rad
    float damper = 0.0f;
    static void describeFields(FieldListOf<SoftJointLimitSpring> auto& f) {
        f.field("spring", &SoftJointLimitSpring::spring).field("damper", &SoftJointLimitSpring::damper);
    }
};

class ConfigurableJoint final : public Component {
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};            // own object's local space
    glm::vec3 connectedAnchor{0.0f};   // connected body's local space (world without one)
    bool autoConfigureConnectedAnchor = true;   // connectedAnchor follows from the rest pose
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;        // +- limit on every limited linear axis
    SoftJointLimit lowAngularXLimit;   // degrees
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;      // +- degrees
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;
    bool enableCollision = false;      // whether the two joined bodies collide with each other
    float breakForce = kUnlimited;     // N; the joint is destroyed when it takes more
    float breakTorque = kUnlimited;

    void onEnable() override;
    void onDisable() override;

    // True while the joint holds in the world (both bodies present).
    [[nodiscard]] bool isConnected() const;

private:
    friend struct PhysicsWorld::Impl;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace bayline::physics

namespace bayline {
template <>
struct EnumNames<physics::ConfigurableJointMotion> {
    static constexpr std::array entries{std::pair{physics::ConfigurableJointMotion::Locked, "Locked"},
                                        std::pair{physics::ConfigurableJointMotion::Limited, "Limited"},
                                        std::pair{physics::ConfigurableJointMotion::Free, "Free"}};
};
}  // namespace bayline
