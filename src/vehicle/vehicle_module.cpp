#include "vehicle/vehicle_module.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "vehicle/car_outcome.hpp"
#include "vehicle/explode_part.hpp"
#include "vehicle/explode_part_manager.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {

void registerVehicleComponents(Registry& registry) {
    using VC = VehicleController2017;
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

    registry.add<ExplodePartManager>("ExplodePartManager")
        .field("m_animationTime", &ExplodePartManager::m_animationTime)
        .field("m_key", &ExplodePartManager::m_key)
        .state("m_animationProgress", &ExplodePartManager::m_animationProgress)
        .state("m_currentDirection", &ExplodePartManager::m_currentDirection)
        .state("m_explodeParts", &ExplodePartManager::m_explodeParts)
        .limits([](const ExplodePartManager& m) { return m.checkLimits(); });
}

void installVehicle(Runtime& runtime) {
    registerVehicleComponents(runtime.registry());
    installCarOutcome(runtime);
}

}  // namespace bayline::vehicle
