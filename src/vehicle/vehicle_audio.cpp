/*
 * Drives the car's sounds from three sources: the engine source found on the car, a gear source
 * that start creates, and a crash source set from outside. After start, update only retunes the
 * running engine loop, while ChangeGear and collisions trigger single sounds.
 */
#include "vehicle/vehicle_audio.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/contact.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "vehicle/drive_rules.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {

void VehicleAudio2017::start() {
    m_CarController.reset(getComponent<VehicleController2017>());
    // Found before the gear source is added, so a car without a source of its own never
    // plays its engine through the gear source.
    audio::AudioSource* engine = getComponent<audio::AudioSource>();

    auto& gear = gameObject().addComponent<audio::AudioSource>();
    gear.playOnAwake = false;
    gear.loop = false;
    gear.spatialBlend = 0.0f;
    gear.setVolume(gearVolume);
    gearSource.reset(&gear);

    audioSource.reset(engine);
    if (engine) {
        engine->setClip(EngineSound);
        engine->loop = true;
        engine->play();
    }

    // Tested after both sources are set up, so in a garage scene gearSource still exists and
    // ChangeGear, which does not look at enabled(), can still play.
    const Scene* scene = runtime().activeScene();
    if (scene && isGarageScene(scene->name())) {
        if (engine) engine->stop();
        setEnabled(false);
    }
}

void VehicleAudio2017::update() {
    audio::AudioSource* engine = audioSource.get();
    const VehicleController2017* car = m_CarController.get();
    if (!engine || !car) return;
    engine->setPitch(enginePitch(car->Revs));
}

void VehicleAudio2017::onCollisionEnter(const Collision& collision) {
    // A switched-off component plays no crash either (the garage car).
    if (!enabled()) return;
    // The impact must be strictly faster: at exactly crashVelocity nothing plays.
    audio::AudioSource* crash = crashSound.get();
    if (crash && glm::length(collision.relativeVelocity) > crashVelocity && !crash->isPlaying()) crash->play();
}

float VehicleAudio2017::ULerp(float from, float to, float value) { return unclampedLerp(from, to, value); }

void VehicleAudio2017::ChangeGear() {
    audio::AudioSource* gear = gearSource.get();
    if (!gear) return;
    gear->setClip(gearShiftClip);
    gear->play();
}

// The cap comes before the multiplier. With the default pitches revs 0.5 gives about 1.067; a
// multiplier of 2 can lift the result to 3.4, above PitchMax.
float VehicleAudio2017::enginePitch(float revs) const {
    return std::min(PitchMax, ULerp(PitchMin, PitchMax, revs)) * pitchMultiplier;
}

// Any name containing "Garage" matches, but garageSceneName must equal the whole name.
bool VehicleAudio2017::isGarageScene(const std::string& sceneName) const {
    return sceneName.find("Garage") != std::string::npos || sceneName == garageSceneName;
}

}  // namespace bayline::vehicle
