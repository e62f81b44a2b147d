#pragma once
// InputSystem: collects the player's driving commands and hands them to the car once per
// frame through VehicleController2017::Move.
//
// Two input kinds:
//  - Keyboard: the named axes "Vertical" and "Horizontal", Space, R, W and H. A gamepad
//    feeds the same axes and keys (stick and triggers; Y is R, X is H, B is Space).
//  - Mobile: the on-screen pedals and steer buttons bound to the handlers below, the
//    on-screen steering wheel, or tilting the device. With no pedal held the throttle
//    rests at 4 % in the chosen direction, so the car creeps.
// The steering method comes from the saved state ("ControlType") once per level start.
//
// It also owns the direction the player chose (reversing: the reverse gear), shows the
// reverse indicator and the reverse-light objects, lights the brake lights whenever the
// handbrake is on (from any input), and sounds the horn from the keyboard.
//
// A level starts in the Mobile kind when autoSwitch is set; on a touch screen (or with
// --touch) the input service says so and autoSwitch is switched on at start.
//
// The horn (VehicleHorn) and the camera manager (CameraManager) sit on the same object. The
// camera manager is found there by its type name: it is built on this component (it follows
// `reversing`), so this one cannot know its type.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::ui {
class Image;
}

namespace bayline::vehicle {

class VehicleController2017;
class VehicleHorn;
class SteeringWheel;

enum class InputType { Keyboard = 0, Mobile = 1 };

// The steering methods stored under "ControlType"; any other value steers by the buttons
// and leaves the wheel object as the scene has it.
enum class SteeringMethod { Wheel = 0, Buttons = 1, Tilt = 3 };

class InputSystem final : public Component {
public:
    static Ref<InputSystem> instance;

    InputType controllType = InputType::Keyboard;
    Ref<VehicleController2017> controller;   // found one frame after start
    bool autoSwitch = false;                 // Mobile at start
    float motorInput = kCreepThrottle;       // 1 forward, -1 backwards, +-0.04 creep, 0 no key
    float steerInput = 0.0f;                 // -1 left .. 1 right; tilt may exceed it
    bool handBrake = false;
    bool reversing = false;                  // the direction the player chose
    Ref<ui::Image> reverseImage;
    std::string reverseOffSprite;
    std::string reverseOnSprite;
    Ref<SteeringWheel> steeringWheel;
    bool sWheelControl = false;              // steer from the on-screen wheel
    Ref<GameObject> sWheel;                  // the wheel's object, shown for wheel steering
    Ref<GameObject> arrowKeys;               // kept for the scene data; no rule uses these three
    float accelSensibility = 10.0f;
    float accelSmooth = 0.5f;
    bool accelInput = false;                 // steer by tilting
    std::vector<Ref<GameObject>> ReverseLight;   // entries 0 and 1 show while reversing
    Ref<VehicleHorn> hornComponent;          // the horn on this object
    Ref<Component> camManager;               // the CameraManager on this object; no rule reads it

    void awake() override;
    void start() override;
    void update() override;

    // Handlers of the on-screen controls.
    void Throttle();
    void ThrottleRelease();
    void Steer(bool state);   // true right, false left
    void SteerRelease();
    void Brake(bool state);
    void ToggleReversing();
    void brakeReset();

    static constexpr float kCreepThrottle = 0.04f;
    static constexpr float kTiltDeadZone = 0.2f;       // |acceleration x| at or below keeps the steer
    static constexpr float kBrakeLightIntensity = 0.45f;
    static constexpr float kReverseBrakePulse = 0.1f;  // scaled seconds of brake on a direction change

private:
    Sequence Start();
    Sequence brakePulse();
    [[nodiscard]] float throttleInDirection(float magnitude) const { return reversing ? -magnitude : magnitude; }
    void applySteeringMethod(int controlType);
    void setReverseLights(bool on);
    void showReverseIndicator();
    void keyboardStep();
    void showBrakeLights(VehicleController2017& car);

    [[maybe_unused]] glm::vec3 curAc{0.0f};   // no rule uses these two
    [[maybe_unused]] float GetAxisH = 0.0f;
    bool brakeLightsShown_ = false;
};

}  // namespace bayline::vehicle

namespace bayline {
template <>
struct EnumNames<vehicle::InputType> {
    static constexpr std::array<std::pair<vehicle::InputType, const char*>, 2> entries{{
        {vehicle::InputType::Keyboard, "Keyboard"},
        {vehicle::InputType::Mobile, "Mobile"},
    }};
};
}  // namespace bayline
