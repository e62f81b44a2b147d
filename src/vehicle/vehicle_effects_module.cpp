/*
 * Describes the sound and light components to the registry by pairing name strings with member
 * pointers. It only fills the registry and creates no component. The strings are separate from the
 * C++ names, so renaming a member leaves the name used in scene data as it is, while editing a
 * string changes that name.
 */
#include "vehicle/vehicle_effects_module.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/skid_marks.hpp"
#include "vehicle/vehicle_audio.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "vehicle/vehicle_horn.hpp"

namespace bayline::vehicle {

void registerVehicleEffectsComponents(Registry& registry) {
    using VA = VehicleAudio2017;
    // The engine source, gear source and controller are state because start() fills them and would
    // overwrite a value from the scene. crashSound is a field since nothing in the component looks
    // it up; left unset, crashes are silent.
    registry.add<VA>("VehicleAudio2017")
        .field("EngineSound", &VA::EngineSound)
        .state("gearSource", &VA::gearSource)
        .field("gearShiftClip", &VA::gearShiftClip)
        .field("gearVolume", &VA::gearVolume)
        .field("pitchMultiplier", &VA::pitchMultiplier)
        .field("PitchMin", &VA::PitchMin)
        .field("PitchMax", &VA::PitchMax)
        .state("audioSource", &VA::audioSource)
        .state("m_CarController", &VA::m_CarController)
        .field("crashVelocity", &VA::crashVelocity)
        .field("garageSceneName", &VA::garageSceneName)
        .field("crashSound", &VA::crashSound)
        .op("ChangeGear", &VA::ChangeGear);

    // No limits here or on the audio component: neither has a checkLimits, and their methods test
    // their references each time they run.
    registry.add<VehicleHorn>("VehicleHorn")
        .state("hornSource", &VehicleHorn::hornSource)
        .field("horn", &VehicleHorn::horn)
        .op("HornOn", &VehicleHorn::HornOn)
        .op("HornOff", &VehicleHorn::HornOff);

    registry.add<FlashLight>("FlashLight")
        .field("flashLights", &FlashLight::flashLights)
        .state("distanceRight", &FlashLight::distanceRight)
        .state("distanceLeft", &FlashLight::distanceLeft)
        .field("tTarget", &FlashLight::tTarget)
        .field("flashTime", &FlashLight::flashTime)
        .field("isActive", &FlashLight::isActive)
        .state("fRight", &FlashLight::fRight)
        .state("fLeft", &FlashLight::fLeft)
        .op("SetTarget", &FlashLight::SetTarget)
        .limits([](const FlashLight& f) { return f.checkLimits(); });

    // The limits lambda captures nothing and just forwards, so the rules stay with the component.
    registry.add<SkidMarks>("SkidMarks")
        .field("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
        .field("skidMarkPrefab", &SkidMarks::skidMarkPrefab)
        .field("onSlip", &SkidMarks::onSlip)
        .field("offSlip", &SkidMarks::offSlip)
        .field("skidSound", &SkidMarks::skidSound)
        .field("debug", &SkidMarks::debug)
        .state("skidding", &SkidMarks::skidding)
        .limits([](const SkidMarks& s) { return s.checkLimits(); });
}

}  // namespace bayline::vehicle
