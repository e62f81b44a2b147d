/*
 * Publishes the trailer's component types to the registry under the names that scene files use.
 * install() takes the registry from the runtime and passes it to registerTrailerComponents(),
 * which ties each name string to a member pointer. The references that start() looks up in every
 * case, the connection's player and the camera's manager, are registered with state().
 */
#include "trailer/trailer_module.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "cameras/camera_manager.hpp"
#include "trailer/trailer.hpp"
#include "trailer/trailer_camera.hpp"
#include "trailer/trailer_connection.hpp"

namespace bayline::trailer {

// A member can be renamed by changing its pointer here; changing a string cuts off the scene data
// stored under it.
void registerTrailerComponents(Registry& registry) {
    registry.add<Trailer>("Trailer")
        .field("Wheel_Colliders", &Trailer::Wheel_Colliders)
        .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
        .state("rigid", &Trailer::rigid)
        .field("centerOfMass", &Trailer::centerOfMass)
        .field("isActive", &Trailer::isActive)
        .op("SetActive", &Trailer::SetActive);

    using TC = TrailerConnection;
    // connectionSound is a field, not state, because start() searches for an audio source only
    // when none was assigned.
    registry.add<TC>("TrailerConnection")
        .field("cJoint", &TC::cJoint)
        .field("connectionName", &TC::connectionName)
        .field("connectionSound", &TC::connectionSound)
        .state("player", &TC::player)
        .field("brakeLights", &TC::brakeLights)
        .field("reverseLights", &TC::reverseLights)
        .field("flashLights", &TC::flashLights);

    registry.add<TrailerCamera>("TrailerCamera")
        .state("manager", &TrailerCamera::manager)
        .field("cameraIndex", &TrailerCamera::cameraIndex)
        .field("helpArrow", &TrailerCamera::helpArrow)
        .field("checkPoints", &TrailerCamera::checkPoints);
}

void install(Runtime& runtime) { registerTrailerComponents(runtime.registry()); }

}  // namespace bayline::trailer
