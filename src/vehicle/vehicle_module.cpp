/*
 * Makes the car's components known to the engine by name, in groups for the drive model, the
 * driving input and the effects. Each entry pairs strings with member pointers and, for some
 * types, adds operations and a limits check. install is the entry point: it hands the runtime's
 * registry to the groups one after the other and then installs the car outcome.
 */
#include "vehicle/vehicle_module.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "vehicle/car_outcome.hpp"
#include "vehicle/controll_selection.hpp"
#include "vehicle/explode_part.hpp"
#include "vehicle/explode_part_manager.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/held_control.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/show_for_input_type.hpp"
#include "vehicle/skid_marks.hpp"
#include "vehicle/steering_wheel.hpp"
#include "vehicle/upgrade_loader.hpp"
#include "vehicle/vehicle_audio.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "vehicle/vehicle_horn.hpp"

namespace bayline::vehicle {

// Covers the controller, the exploding parts and the upgrade loader. The strings are the names
// scene data uses, so their spelling has to stay as it is, "LevelBarake" and "canControll"
// included, even if a C++ member is renamed.
void registerVehicleComponents(Registry& registry) {
    using VC = VehicleController2017;
    // Measured values, inputs and the current gear are state, since the running car rewrites them.
    // canControll is a field that defaults to false: until data or code turns it on, the drive
    // step computes revs and nothing more. The body reference is not listed because start() finds
    // it. The limits check is the one start() repeats, so a car built in code meets the same rules
    // as one from a scene.
    registry.add<VC>("VehicleController2017")
        .field("canControll", &VC::canControll)
        .field("Wheel_Colliders", &VC::Wheel_Colliders)
        .field("Wheel_Transforms", &VC::Wheel_Transforms)
        .field("steeringWheel", &VC::steeringWheel)
        .state("currentSpeed", &VC::currentSpeed)
        .field("enginePower", &VC::enginePower)
        .field("brakePower", &VC::brakePower)
        .field("gearsPower", &VC::gearsPower)
        .field("COM", &VC::COM)
        .field("maxSteer", &VC::maxSteer)
        .field("maxSpeed", &VC::maxSpeed)
        .state("throttleInput", &VC::throttleInput)
        .state("steerInput", &VC::steerInput)
        .state("handBrake", &VC::handBrake)
        .state("localVel", &VC::localVel)
        .state("reversing", &VC::reversing)
        .field("numberOfGears", &VC::numberOfGears)
        .state("currentGear", &VC::currentGear)
        .state("GearFactor", &VC::GearFactor)
        .state("Revs", &VC::Revs)
        .field("GearShiftDelay", &VC::GearShiftDelay)
        .field("brakeLights", &VC::brakeLights)
        .field("reverseLights", &VC::reverseLights)
        .field("lightMaterial", &VC::lightMaterial)
        .field("nextGearSpeed", &VC::nextGearSpeed)
        .op("Brake", &VC::Brake)
        .op("LevelBarake", &VC::LevelBarake)
        .limits([](const VC& c) { return c.checkLimits(); });

    registry.add<ExplodePart>("ExplodePart")
        .field("m_finalTransform", &ExplodePart::m_finalTransform)
        .field("m_initialTransform", &ExplodePart::m_initialTransform);

    // The animation time and the key come from the scene; progress, direction and the list of
    // parts are working state.
    registry.add<ExplodePartManager>("ExplodePartManager")
        .field("m_animationTime", &ExplodePartManager::m_animationTime)
        .field("m_key", &ExplodePartManager::m_key)
        .state("m_animationProgress", &ExplodePartManager::m_animationProgress)
        .state("m_currentDirection", &ExplodePartManager::m_currentDirection)
        .state("m_explodeParts", &ExplodePartManager::m_explodeParts)
        .limits([](const ExplodePartManager& m) { return m.checkLimits(); });

    // The three tables and CarID belong together: CarID chooses whose stored levels are read, the
    // tables turn them into values. Those values replace the controller's own enginePower,
    // maxSpeed and brakePower at start, so editing these fields on the controller has no lasting
    // effect in a driving scene. Unlike the controller, this component does not repeat its limits
    // check in start(), so code that builds one must fill the tables itself.
    registry.add<UpgradeLoader>("UpgradeLoader")
        .field("CarID", &UpgradeLoader::CarID)
        .field("enginePower", &UpgradeLoader::enginePower)
        .field("maxSpeed", &UpgradeLoader::maxSpeed)
        .field("brakeUpgrade", &UpgradeLoader::brakeUpgrade)
        .state("car", &UpgradeLoader::car)
        .limits([](const UpgradeLoader& c) { return c.checkLimits(); });
}

// Covers what lies between the player and the controller: the input component, the on-screen wheel
// and the controls around them.
void registerDrivingInputComponents(Registry& registry) {
    using IS = InputSystem;
    // Here motorInput, steerInput, handBrake and reversing are fields, so a scene can give them
    // starting values, whereas the controller's matching members are state. The references to the
    // controller, the horn and the camera manager are state.
    registry.add<IS>("InputSystem")
        .field("controllType", &IS::controllType)
        .state("controller", &IS::controller)
        .field("autoSwitch", &IS::autoSwitch)
        .field("motorInput", &IS::motorInput)
        .field("steerInput", &IS::steerInput)
        .field("handBrake", &IS::handBrake)
        .field("reversing", &IS::reversing)
        .field("reverseImage", &IS::reverseImage)
        .field("reverseOffSprite", &IS::reverseOffSprite)
        .field("reverseOnSprite", &IS::reverseOnSprite)
        .field("steeringWheel", &IS::steeringWheel)
        .field("sWheelControl", &IS::sWheelControl)
        .field("sWheel", &IS::sWheel)
        .field("arrowKeys", &IS::arrowKeys)
        .field("accelSensibility", &IS::accelSensibility)
        .field("accelSmooth", &IS::accelSmooth)
        .field("accelInput", &IS::accelInput)
        .field("ReverseLight", &IS::ReverseLight)
        .state("hornComponent", &IS::hornComponent)
        .state("camManager", &IS::camManager)
        .op("Throttle", &IS::Throttle)
        .op("ThrottleRelease", &IS::ThrottleRelease)
        .op("Steer", &IS::Steer)
        .op("SteerRelease", &IS::SteerRelease)
        .op("Brake", &IS::Brake)
        .op("ToggleReversing", &IS::ToggleReversing)
        .op("brakeReset", &IS::brakeReset);

    using SW = SteeringWheel;
    // The centre and the angles are state because they follow from the wheel's rectangle and the
    // player's drag. maximumSteeringAngle is also the divisor of the steering value: at 200, a
    // wheel turned by 50 degrees steers 0.25, so it must not be 0. Press, drag and release take
    // pointer data and are left out of the operations; UpdateRect needs none.
    registry.add<SW>("SteeringWheel")
        .field("UI_Element", &SW::UI_Element)
        .state("rectT", &SW::rectT)
        .state("centerPoint", &SW::centerPoint)
        .field("maximumSteeringAngle", &SW::maximumSteeringAngle)
        .field("wheelReleasedSpeed", &SW::wheelReleasedSpeed)
        .state("wheelAngle", &SW::wheelAngle)
        .state("wheelPrevAngle", &SW::wheelPrevAngle)
        .state("wheelBeingHeld", &SW::wheelBeingHeld)
        .op("UpdateRect", &SW::UpdateRect);

    // Registered by name alone: a scene can place it, but it offers no values or operations here.
    registry.add<HeldControl>("HeldControl");

    registry.add<ShowForInputType>("ShowForInputType")
        .field("inputType", &ShowForInputType::inputType)
        .field("objects", &ShowForInputType::objects);

    // Has operations but no fields, so there is nothing for a scene to set on it.
    registry.add<ControllSelection>("ControllSelection")
        .op("SelectControl", &ControllSelection::SelectControl)
        .op("SetFalse", &ControllSelection::SetFalse);
}

void registerVehicleEffectsComponents(Registry& registry) {
    using VA = VehicleAudio2017;
    // When a changed field takes effect depends on where it is read. EngineSound and gearVolume
    // are read once in start(), so later changes are not heard; the pitch values are read on every
    // update and gearShiftClip on every ChangeGear.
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

    // hornSource stays empty until the end of the first frame, and HornOn or HornOff called before
    // that does nothing.
    registry.add<VehicleHorn>("VehicleHorn")
        .state("hornSource", &VehicleHorn::hornSource)
        .field("horn", &VehicleHorn::horn)
        .op("HornOn", &VehicleHorn::HornOn)
        .op("HornOff", &VehicleHorn::HornOff);

    // SetTarget is the one operation; both distances and the fRight and fLeft members are state,
    // not scene data.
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

    // skidding is the only working state exposed; the slip thresholds, the prefab and the sound
    // are scene data.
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

// Has to run before a scene naming these types is loaded, because the loader knows them through
// this registry.
void install(Runtime& runtime) {
    registerVehicleComponents(runtime.registry());
    registerDrivingInputComponents(runtime.registry());
    registerVehicleEffectsComponents(runtime.registry());
    installCarOutcome(runtime);
}

}  // namespace bayline::vehicle
