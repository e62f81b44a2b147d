/*
 * Gathers tilt, on-screen wheel and keyboard into motorInput, steerInput and handBrake, then
 * passes the three to the car once per update. The sources run in that order and a later one
 * overwrites an earlier one. The on-screen handlers write the same fields between updates, so what
 * they set lasts until another source replaces it. Until the Start sequence has found the
 * controller, update sets the reverse lights and returns.
 */
#include "vehicle/input_system.hpp"

#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"
#include "vehicle/steering_wheel.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "vehicle/vehicle_horn.hpp"

namespace bayline::vehicle {

Ref<InputSystem> InputSystem::instance;

// Signs the creep by direction: with reversing already set, the car begins at -0.04 instead of
// 0.04.
void InputSystem::awake() { motorInput = throttleInDirection(kCreepThrottle); }

void InputSystem::start() { startSequence("Start", Start()); }

Sequence InputSystem::Start() {
    instance.reset(this);
    const auto* input = runtime().service<input::Input>();
    if (input && input->touchScreen()) autoSwitch = true;
    if (autoSwitch) controllType = InputType::Mobile;
    hornComponent.reset(getComponent<VehicleHorn>());
    camManager.reset(findComponentByType(gameObject(), "CameraManager", 0));
    applySteeringMethod(runtime().prefs().getInt(state::keys::ControlType));
    co_await endOfFrame();
    controller.reset(runtime().findObjectOfType<VehicleController2017>());
}

// Only switches flags on: an sWheelControl or accelInput that is already true stays true whichever
// method is chosen. A stored 2 matches no case and lands in the default.
void InputSystem::applySteeringMethod(int controlType) {
    switch (static_cast<SteeringMethod>(controlType)) {
        case SteeringMethod::Wheel:
            setActive(sWheel, true);
            sWheelControl = true;
            break;
        case SteeringMethod::Buttons:
            setActive(sWheel, false);
            break;
        case SteeringMethod::Tilt:
            setActive(sWheel, false);
            accelInput = true;
            break;
        default:   // an older or edited save: steer buttons only
            break;
    }
}

void InputSystem::update() {
    // Comes before the controller check, so the lights follow reversing even while there is no
    // car.
    setReverseLights(reversing);
    VehicleController2017* car = controller.get();
    if (!car) return;
    const auto* input = runtime().service<input::Input>();
    if (accelInput && input) {
        const float tilt = input->acceleration().x;
        // The tilt is used as read: 0.25 steers by 0.25, not by the 0.05 beyond the dead zone.
        if (tilt > kTiltDeadZone || tilt < -kTiltDeadZone) steerInput = tilt;
    }
    if (sWheelControl)
        if (SteeringWheel* wheel = steeringWheel.get()) steerInput = wheel->GetClampedValue();
    // keyboardStep dereferences the input service unchecked, so this test of input is its
    // precondition.
    if (controllType == InputType::Keyboard && input) keyboardStep();
    showBrakeLights(*car);
    car->Move(motorInput, steerInput, handBrake);
    // W stands in for the pedal in either kind; it takes effect at the next Move.
    if (!input) return;
    if (input->getKeyDown(input::Key::W)) motorInput = throttleInDirection(1.0f);
    else if (input->getKeyUp(input::Key::W) && controllType == InputType::Mobile) motorInput = throttleInDirection(kCreepThrottle);
}

void InputSystem::keyboardStep() {
    const auto& input = *runtime().service<input::Input>();
    const float vertical = input.getAxis("Vertical");
    if (vertical > 0.0f) {
        motorInput = throttleInDirection(1.0f);
        if (reversing) setReverseLights(true);
    } else {
        // No creep in this kind: without a forward axis the throttle is 0.
        motorInput = 0.0f;
    }
    steerInput = input.getAxis("Horizontal");
    // The backwards arrow brakes; it never drives backwards.
    handBrake = input.getKey(input::Key::Space) || vertical < 0.0f;
    if (input.getKeyDown(input::Key::R)) {
        // The throttle was signed above, so this frame's Move still drives in the old direction
        // and the new one counts from the next update.
        reversing = !reversing;
        showReverseIndicator();
    }
    if (input.getKey(input::Key::H))
        if (VehicleHorn* horn = hornComponent.get()) horn->HornOn();
}

void InputSystem::Throttle() { motorInput = throttleInDirection(1.0f); }

void InputSystem::ThrottleRelease() {
    if (controllType == InputType::Mobile) motorInput = throttleInDirection(kCreepThrottle);
}

void InputSystem::Steer(bool state) { steerInput = state ? 1.0f : -1.0f; }

void InputSystem::SteerRelease() {
    if (controllType == InputType::Mobile) steerInput = 0.0f;
}

void InputSystem::Brake(bool state) {
    handBrake = state;
    // Shows the light at once instead of at the next update. Without a car brakeLightsShown_ stays
    // as it was, so update catches up once there is one.
    if (VehicleController2017* car = controller.get()) showBrakeLights(*car);
}

void InputSystem::showBrakeLights(VehicleController2017& car) {
    // Whatever set the handbrake (pedal, keys, gamepad, the pulse of a direction change),
    // the brake lights show it; they are told only of a change.
    if (handBrake == brakeLightsShown_) return;
    brakeLightsShown_ = handBrake;
    car.LightIntensity(0, handBrake ? kBrakeLightIntensity : 0.0f);
}

void InputSystem::ToggleReversing() {
    handBrake = true;
    // Every press schedules its own release, as repeated presses each pulse the brake.
    startSequence(brakePulse());
    // The flip must come before throttleInDirection, which reads reversing: going from forward to
    // reverse gives -0.04. A full throttle also drops to creep here.
    reversing = !reversing;
    motorInput = throttleInDirection(kCreepThrottle);
    showReverseIndicator();
}

Sequence InputSystem::brakePulse() {
    co_await wait(kReverseBrakePulse);
    brakeReset();
}

// Clears only the flag; the brake lights go out when the next update compares it with
// brakeLightsShown_.
void InputSystem::brakeReset() { handBrake = false; }

void InputSystem::setReverseLights(bool on) {
    // Entries 0 and 1 are the car's two lights; a missing one is skipped.
    for (std::size_t i = 0; i < 2 && i < ReverseLight.size(); ++i)
        setActive(ReverseLight[i], on);
}

// Runs only on a change of direction, so until the first one the image keeps the sprite it came
// with.
void InputSystem::showReverseIndicator() {
    if (ui::Image* image = reverseImage.get()) image->sprite = reversing ? reverseOnSprite : reverseOffSprite;
}

}  // namespace bayline::vehicle
