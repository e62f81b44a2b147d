#pragma once
// How the waypoint driver works the car's controls: as a person does, at the keyboard or
// at the touch screen, never faster than a person's fingers.
//
// Every on/off control (a key, a pedal, a button) is held: once it changes state it keeps
// that state for at least kMinHoldSeconds. The driver says what it wants each frame; a
// change asked for too soon waits until the control may change (HeldControls).
//
//  - KeyboardHands: Up (throttle), Down (brake), Left and Right (steer: the "Horizontal"
//    axis eases towards full lock while a key is held and back while none is), R (direction).
//  - TouchHands: the on-screen pedals (Accelerate, Brake), the Reverse button, and the
//    steering wheel, held by one finger the whole drive and turned by dragging it round its
//    centre at most kWheelTurnRate; without a wheel (the arrow-button steering method) the
//    SteerLeft and SteerRight buttons.
// Both press on-screen buttons (the park button) through the UI as a finger does.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
class Runtime;
}  // namespace bayline

namespace bayline::levelplay {

inline constexpr float kMinHoldSeconds = 0.25f;

// Named on/off controls that change state at most once per kMinHoldSeconds each.
class HeldControls {
public:
    using Actuate = std::function<void(int control, bool down)>;
    // Controls are numbered 0..count-1 by the owner; `actuate` makes a change happen.
    HeldControls(int count, Actuate actuate);

    void want(int control, bool down);
    [[nodiscard]] bool held(int control) const;
    // Seconds from `now` before the control may change state again; 0 when it may now.
    [[nodiscard]] double heldFor(int control, double now) const;
    // Applies the wanted states that may change at time `now` (seconds); called once a frame.
    void apply(double now);
    // Lets go of everything at once (the run is over).
    void releaseAll();

private:
    struct State {
        bool wanted = false;
        bool actual = false;
        double lastChange = -1e9;
    };
    std::vector<State> states_;
    Actuate actuate_;
};

class DriverHands {
public:
    virtual ~DriverHands() = default;

    // Why these hands cannot drive this level (the controls are missing), or nothing.
    [[nodiscard]] virtual std::optional<std::string> cannotDrive() const = 0;
    virtual void throttle(bool down) = 0;
    virtual void brake(bool down) = 0;
    // The steer wanted, -1 (full left) .. 1 (full right): the hands move towards it.
    virtual void steer(float wanted) = 0;
    // The control that changes the direction (R, the Reverse button), held or not.
    virtual void directionControl(bool down) = 0;
    [[nodiscard]] virtual bool directionControlHeld() const = 0;
    [[nodiscard]] virtual bool throttleHeld() const = 0;
    // Seconds the car's throttle still pushes if it is let go as soon as the hold allows:
    // the hold left, and at the keyboard the "Vertical" axis falling back to 0.
    [[nodiscard]] virtual float throttleCarrySeconds() const = 0;
    // Seconds the throttle pushes at the least, for a press let go as soon as the hold allows.
    [[nodiscard]] virtual float shortestPushSeconds() const = 0;
    // Presses an on-screen button with a finger and lets go when the hold allows.
    virtual void pressButton(const GameObject& button) = 0;
    // Once a frame, after the wants of the frame.
    virtual void apply() = 0;
    virtual void releaseAll() = 0;
};

[[nodiscard]] std::unique_ptr<DriverHands> keyboardHands(Runtime& runtime);
[[nodiscard]] std::unique_ptr<DriverHands> touchHands(Runtime& runtime);

inline constexpr float kWheelTurnRate = 360.0f;   // degrees of wheel per second a hand turns it

}  // namespace bayline::levelplay
