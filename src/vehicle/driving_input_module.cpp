/*
 * Describes the driving input's component types to the registry, one add() chain per type, each
 * tying name strings to member pointers. Settings and input values go in with field(), looked-up
 * references and working values with state(), and methods that can be called by name with op().
 * The chains do not depend on each other, so their order here carries no data between them.
 */
#include "vehicle/driving_input_module.hpp"

#include "platform/core/registry.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "vehicle/controll_selection.hpp"
#include "vehicle/held_control.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/show_for_input_type.hpp"
#include "vehicle/steering_wheel.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "vehicle/vehicle_horn.hpp"

namespace bayline::vehicle {

// The strings are what scene data and bound controls refer to. When a member is renamed, its
// string has to stay as it is, including uneven spellings such as controllType and brakeReset.
void registerDrivingInputComponents(Registry& registry) {
    using IS = InputSystem;
    // motorInput, steerInput and handBrake are registered as fields like the settings around them,
    // while the references controller, hornComponent and camManager are state.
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
    // The wheel's angles, its held flag and its centre are state, which keeps them apart from the
    // two tuning values maximumSteeringAngle and wheelReleasedSpeed.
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

    // Registered by name alone: a scene can attach it, but this entry offers no field to set and
    // no operation to bind.
    registry.add<HeldControl>("HeldControl");

    registry.add<ShowForInputType>("ShowForInputType")
        .field("inputType", &ShowForInputType::inputType)
        .field("objects", &ShowForInputType::objects);

    // Each operation takes one argument, an int for SelectControl and an object for SetFalse,
    // which the bound control has to supply. There is no field because the choice is kept in the
    // preferences, not in the component.
    registry.add<ControllSelection>("ControllSelection")
        .op("SelectControl", &ControllSelection::SelectControl)
        .op("SetFalse", &ControllSelection::SetFalse);
}

}  // namespace bayline::vehicle
