/*
 * Couples the trailer to the car on the first contact with the named trigger. start() looks up the
 * car's body and, unless a sound was assigned, the one on this object. onTriggerEnter() filters
 * contacts and latches coupled_, then couple() does the whole hand-over in one call. Its steps
 * check their own references, so a missing part skips its step and the later ones still run.
 */
#include "trailer/trailer_connection.hpp"

#include "cameras/camera_manager.hpp"
#include "levelplay/checkpoints.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/light.hpp"
#include "trailer/trailer.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::trailer {

void TrailerConnection::start() {
    if (GameObject* car = runtime().findWithTag("Player")) {
        player.reset(car->getComponentInParent<physics::Rigidbody>());
    }
    if (!connectionSound) connectionSound.reset(gameObject().getComponent<audio::AudioSource>());
}

void TrailerConnection::onTriggerEnter(Component& otherCollider) {
    if (coupled_ || otherCollider.gameObject().name != kCouplingName) return;
    coupled_ = true;
    couple(otherCollider.gameObject());
}

namespace {
// Two entries of `from` into the first two of `into` (growing it), each only if present.
void handOver(std::vector<Ref<render::Light>>& into, const std::vector<Ref<render::Light>>& from) {
    // With one light in `from` and an empty `into`, the result has two slots: [0] filled, [1] an
    // empty handle.
    if (into.size() < 2) into.resize(2);
    for (std::size_t i = 0; i < 2 && i < from.size(); ++i) into[i] = from[i];
}
}  // namespace

void TrailerConnection::couple(GameObject& carTrigger) {
    // Done before setParent() below, which changes the ancestors of a trigger that sits inside the
    // trailer; a later search could miss the route.
    if (auto* route = gameObject().getComponentInParent<levelplay::CheckpointManager>()) route->NextCheckpoint();
    GameObject* trailerRoot = cJoint.get();
    physics::Rigidbody* carBody = player.get();
    if (trailerRoot) {
        if (auto* joint = trailerRoot->getComponent<physics::ConfigurableJoint>()) joint->connectedBody.reset(carBody);
        if (carBody) trailerRoot->setParent(&carBody->gameObject(), true);
    }
    if (audio::AudioSource* sound = connectionSound.get()) sound->play();
    if (trailerRoot) {
        if (auto* t = trailerRoot->getComponent<Trailer>()) t->isActive = true;
    }
    if (auto* cams = runtime().findObjectOfType<cameras::CameraManager>()) {
        cams->canChangeCamera = true;
        cams->ActivateCam(0);
    }
    // Searches upwards from this trigger, not from carTrigger. A trigger inside the trailer
    // reaches the car's controller through the parent set above, so this step must stay after it.
    if (auto* car = gameObject().getComponentInParent<vehicle::VehicleController2017>()) {
        handOver(car->brakeLights, brakeLights);
        handOver(car->reverseLights, reverseLights);
    }
    if (auto* indicators = carTrigger.getComponentInParent<vehicle::FlashLight>()) handOver(indicators->flashLights, flashLights);
    runtime().destroy(gameObject());
}

}  // namespace bayline::trailer
