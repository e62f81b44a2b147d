#pragma once
// Registration of the physics module with the engine.
#include "platform/physics/physics_world.hpp"

namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::physics {

// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, WheelCollider and
// ConfigurableJoint as scene-file types.
void registerPhysicsComponents(Registry& registry);

// Registers the components and adds the physics service with default settings: the
// module installer the game host runs (app::ModuleInstaller). Components enabled before
// this join the world at its first step.
void installPhysics(Runtime& runtime);
// The same with explicit settings; returns the world. A second call (of either) keeps the
// first world and returns it.
PhysicsWorld& installPhysicsWorld(Runtime& runtime, const WorldSettings& settings);

}  // namespace bayline::physics
