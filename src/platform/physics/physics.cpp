/*
 * Describes the physics components to the engine's registry and puts the physics world into a
 * runtime. Each component type lists its fields and a limits check that returns its complaints as
 * text, an empty list meaning that the values pass. Installing registers the types first, then
 * either returns the world already there or adds a new one and queues the physics components that
 * are already active. Both steps can be repeated: a second call neither registers the types twice
 * nor replaces the world.
 */
#include "platform/physics/physics.hpp"

#include <cmath>
#include <memory>

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

namespace {

// The fields every collider shares; member pointers of the base are spelled for the
// derived type so the registry's builder takes them.
template <typename C>
ComponentTypeBuilder<C> colliderType(Registry& registry, const char* name) {
    auto b = registry.add<C>(name);
    b.template field<bool>("isTrigger", &C::isTrigger)
        .template field<glm::vec3>("center", &C::center)
        .template field<float>("friction", &C::friction)
        .template field<float>("bounciness", &C::bounciness);
    // These checks cover only the shared fields; each collider type states the limits of its own
    // fields in a further call on the returned builder.
    b.limits([](const C& c) {
        std::vector<std::string> problems;
        // Written as !(x >= 0) rather than x < 0 because each comparison with not-a-number is
        // false, so such a value is reported too. The other range checks on floats here that use
        // this form rely on the same thing.
        if (!(c.friction >= 0.0f)) problems.push_back("friction must be 0 or more");
        if (!(c.bounciness >= 0.0f && c.bounciness <= 1.0f)) problems.push_back("bounciness must be 0 to 1");
        return problems;
    });
    return b;
}

// False when even one component is infinite or not-a-number.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Appends to the caller's list instead of returning its own, and puts the curve's name in front so
// that a wheel's two curves can be told apart, as in "forwardFriction.extremumSlip must be above
// 0". Slip must be strictly positive, while the value and the stiffness may be 0.
void checkFriction(const WheelFrictionCurve& f, const char* which, std::vector<std::string>& problems) {
    if (!(f.extremumSlip > 0.0f)) problems.push_back(std::string(which) + ".extremumSlip must be above 0");
    if (!(f.extremumValue >= 0.0f) || !(f.stiffness >= 0.0f))
        problems.push_back(std::string(which) + ".extremumValue and stiffness must be 0 or more");
}

}  // namespace

void registerPhysicsComponents(Registry& registry) {
    // Rigidbody stands for the whole set: all types are registered together below, so finding this
    // one means the rest are there as well. A type added to this function must stay behind this
    // check.
    if (registry.find("Rigidbody")) return;
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("interpolation", &Rigidbody::interpolation)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .state("velocity", &Rigidbody::velocity)
        .state("angularVelocity", &Rigidbody::angularVelocity)
        .op("WakeUp", &Rigidbody::wakeUp)
        .limits([](const Rigidbody& rb) {
            std::vector<std::string> problems;
            // Infinity passes the first test, so it needs the second one; not-a-number fails the
            // first already.
            if (!(rb.mass > 0.0f) || !std::isfinite(rb.mass)) problems.push_back("mass must be above 0");
            if (!(rb.drag >= 0.0f) || !(rb.angularDrag >= 0.0f)) problems.push_back("drag and angularDrag must be 0 or more");
            if (!finite(rb.centerOfMass)) problems.push_back("centerOfMass must be finite");
            return problems;
        });

    colliderType<BoxCollider>(registry, "BoxCollider").field("size", &BoxCollider::size).limits([](const BoxCollider& c) {
        std::vector<std::string> problems;
        // Only finiteness matters here: buildColliderShape takes the absolute size and raises each
        // half extent to a small minimum, so negative and zero sizes still give a box.
        if (!finite(c.size)) problems.push_back("size must be finite");
        return problems;
    });
    colliderType<SphereCollider>(registry, "SphereCollider")
        .field("radius", &SphereCollider::radius)
        .limits([](const SphereCollider& c) {
            // Not-a-number makes the comparison false and so ends in the complaint. A radius of 0
            // is accepted, since buildColliderShape raises it to its minimum.
            return c.radius >= 0.0f ? std::vector<std::string>{} : std::vector<std::string>{"radius must be 0 or more"};
        });
    colliderType<CapsuleCollider>(registry, "CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .limits([](const CapsuleCollider& c) {
            std::vector<std::string> problems;
            if (!(c.radius >= 0.0f) || !(c.height >= 0.0f)) problems.push_back("radius and height must be 0 or more");
            // buildColliderShape clamps the direction to the same range, so a value outside it
            // would still build a capsule, but along x or z.
            if (c.direction < 0 || c.direction > 2) problems.push_back("direction must be 0 (x), 1 (y) or 2 (z)");
            return problems;
        });
    colliderType<MeshCollider>(registry, "MeshCollider")
        .field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex)
        .limits([](const MeshCollider& c) {
            std::vector<std::string> problems;
            if (c.mesh != "box" && c.mesh != "plane" && !c.mesh.empty())
                problems.push_back("mesh must be \"box\", \"plane\" or \"\" (with vertices and triangles)");
            // The vertex and index lists are checked only for an empty mesh name, because
            // triangleVertices does not read them for the built-in shapes.
            if (c.mesh.empty()) {
                // triangleVertices would leave out the one or two spare indices at the end without
                // a word, so they are reported here.
                if (c.triangles.size() % 3 != 0) problems.push_back("triangles must hold three indices per triangle");
                for (int i : c.triangles)
                    if (i < 0 || i >= static_cast<int>(c.vertices.size())) {
                        // Reported once, however many indices are bad. With 4 vertices, index 3
                        // passes and 4 does not.
                        problems.push_back("triangles must index vertices (0 to vertices - 1)");
                        break;
                    }
            }
            return problems;
        });

    registry.add<WheelCollider>("WheelCollider")
        .field("mass", &WheelCollider::mass)
        .field("radius", &WheelCollider::radius)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("center", &WheelCollider::center)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .state("motorTorque", &WheelCollider::motorTorque)
        .state("brakeTorque", &WheelCollider::brakeTorque)
        .state("steerAngle", &WheelCollider::steerAngle)
        .state("rpm", &WheelCollider::rpm)
        .state("isGrounded", &WheelCollider::isGrounded)
        .state("sprungMass", &WheelCollider::sprungMass)
        .limits([](const WheelCollider& w) {
            std::vector<std::string> problems;
            // Radius and mass must be strictly positive, whereas a suspension distance of 0 is
            // accepted below.
            if (!(w.radius > 0.0f)) problems.push_back("radius must be above 0");
            if (!(w.mass > 0.0f)) problems.push_back("mass must be above 0");
            if (!(w.suspensionDistance >= 0.0f)) problems.push_back("suspensionDistance must be 0 or more");
            if (!(w.suspensionSpring.spring >= 0.0f) || !(w.suspensionSpring.damper >= 0.0f))
                problems.push_back("suspensionSpring.spring and damper must be 0 or more");
            // Both ends are allowed, so 0 and 1 pass.
            if (!(w.suspensionSpring.targetPosition >= 0.0f && w.suspensionSpring.targetPosition <= 1.0f))
                problems.push_back("suspensionSpring.targetPosition must be 0 to 1");
            checkFriction(w.forwardFriction, "forwardFriction", problems);
            checkFriction(w.sidewaysFriction, "sidewaysFriction", problems);
            return problems;
        });

    registry.add<ConfigurableJoint>("ConfigurableJoint")
        .field("connectedBody", &ConfigurableJoint::connectedBody)
        .field("anchor", &ConfigurableJoint::anchor)
        .field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
        .field("axis", &ConfigurableJoint::axis)
        .field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .field("xMotion", &ConfigurableJoint::xMotion)
        .field("yMotion", &ConfigurableJoint::yMotion)
        .field("zMotion", &ConfigurableJoint::zMotion)
        .field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .field("linearLimit", &ConfigurableJoint::linearLimit)
        .field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .field("linearLimitSpring", &ConfigurableJoint::linearLimitSpring)
        .field("angularXLimitSpring", &ConfigurableJoint::angularXLimitSpring)
        .field("angularYZLimitSpring", &ConfigurableJoint::angularYZLimitSpring)
        .field("enableCollision", &ConfigurableJoint::enableCollision)
        .field("breakForce", &ConfigurableJoint::breakForce)
        .field("breakTorque", &ConfigurableJoint::breakTorque)
        .limits([](const ConfigurableJoint& j) {
            std::vector<std::string> problems;
            // An axis this short gives no usable direction for the x axis of the joint frame.
            if (glm::length(j.axis) < 1e-6f) problems.push_back("axis must not be zero");
            // Zero is refused, but infinity passes, so a joint may be given a limit that no load
            // exceeds.
            if (!(j.breakForce > 0.0f) || !(j.breakTorque > 0.0f)) problems.push_back("breakForce and breakTorque must be above 0");
            // Both limits apply to either side of the rest pose, so only their size is tested: -95
            // for y is refused just as 95 is.
            if (std::abs(j.angularYLimit.limit) > 90.0f || std::abs(j.angularZLimit.limit) > 180.0f)
                problems.push_back("angularYLimit must be within 90 degrees, angularZLimit within 180");
            return problems;
        });
}

PhysicsWorld& installPhysicsWorld(Runtime& runtime, const WorldSettings& settings) {
    registerPhysicsComponents(runtime.registry());
    // The settings passed in are not applied to a world that already exists.
    if (PhysicsWorld* existing = PhysicsWorld::of(runtime)) return *existing;
    PhysicsWorld& world = runtime.addService(std::make_unique<PhysicsWorld>(settings));
    // Components enabled before the world existed join it at its first step.
    runtime.forEachComponent([&world](Component& c) {
        // Inactive components are passed over; a collider or joint enabled later finds the world
        // in its own onEnable and queues itself.
        if (!c.isActiveAndEnabled()) return;
        // The Collider cast covers box, sphere, capsule and mesh through their shared base. A new
        // kind of physics component outside these bases must be added here, or it is missed when
        // it was active before the world.
        if (dynamic_cast<Rigidbody*>(&c) || dynamic_cast<Collider*>(&c) || dynamic_cast<WheelCollider*>(&c) ||
            dynamic_cast<ConfigurableJoint*>(&c))
            world.impl_->enqueue(c);
    });
    return world;
}

// The world is dropped on purpose, as a module installer returns nothing.
void installPhysics(Runtime& runtime) { (void)installPhysicsWorld(runtime, WorldSettings{}); }

}  // namespace bayline::physics
