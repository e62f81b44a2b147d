/*
 * Drives the car by feeding made-up key or touch events to the Input service. Calls such as
 * throttle, brake and pressButton only note a wish in HeldControls; apply later turns wishes into
 * presses and releases, spaced by the minimum hold, and hands each change back to Keyboard or
 * Touch through a callback. The finger on the steering wheel works outside this: steer moves it
 * directly. Events carry the SelfDrive origin, and all timing uses the unscaled clock, so holds
 * run out even while game time stands still.
 */
#include "levelplay/driver_hands.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/rect_transform.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/steering_wheel.hpp"

namespace bayline::levelplay {
namespace {

// A change is made a little after the hold has run out, so that rounding in the frame
// clock never makes a hold a hair short of the rule.
constexpr double kHoldSlack = 0.005;
constexpr float kSteerBand = 0.05f;      // axis units around the wanted steer left alone
constexpr float kFullLock = 0.97f;       // wanted beyond this holds the key throughout
constexpr float kButtonSteer = 0.3f;     // wanted beyond this holds a steer button

double now(Runtime& runtime) { return runtime.time().unscaledTime; }

input::Input* inputOf(Runtime& runtime) { return runtime.service<input::Input>(); }

// A finger on the screen: pointer `id` pressed, dragged and lifted at screen pixels.
class Finger {
public:
    explicit Finger(int id) : id_(id) {}
    void press(Runtime& runtime, glm::vec2 at) { send(runtime, input::PointerPhase::Down, at); }
    void drag(Runtime& runtime, glm::vec2 to) { send(runtime, input::PointerPhase::Move, to); }
    // Lifts at the last point sent, so the release falls where the press or drag left the finger.
    void lift(Runtime& runtime) { send(runtime, input::PointerPhase::Up, at_); }
    [[nodiscard]] bool down() const { return down_; }

private:
    void send(Runtime& runtime, input::PointerPhase phase, glm::vec2 at) {
        // Position and state are kept up to date even when there is no Input service to receive
        // the event.
        at_ = at;
        down_ = phase != input::PointerPhase::Up;
        if (auto* input = inputOf(runtime)) input->queuePointer({phase, id_, at, input::PointerSource::Touch}, input::EventOrigin::SelfDrive);
    }
    int id_;
    glm::vec2 at_{0.0f};
    bool down_ = false;
};

// Without a RectTransform the answer is the screen point (0, 0).
glm::vec2 centreOf(const GameObject& object) {
    const auto* rect = object.getComponent<ui::RectTransform>();
    return rect ? rect->screenCentre() : glm::vec2(0.0f);
}

// What both kinds share: the held controls and the finger that presses on-screen buttons.
class HandsBase : public DriverHands {
public:
    // One slot more than the kind has controls: with five, slots 0 to 4 are its own and slot 5 is
    // the on-screen button. The callback captures this, so the object must stay where it was
    // built; it reaches the virtual actuateControl only from apply or releaseAll, after
    // construction.
    HandsBase(Runtime& runtime, int controls)
        : runtime_(runtime), held_(controls + 1, [this](int c, bool down) { actuate(c, down); }),
          buttonControl_(controls) {}

    void pressButton(const GameObject& button) override {
        // A request made while a button is still held is dropped. Of two requests made before the
        // press goes out, the later button wins.
        if (held_.held(buttonControl_)) return;
        button_.reset(const_cast<GameObject*>(&button));
        held_.want(buttonControl_, true);
    }
    void apply() override {
        // In the apply that makes the press, held is still false here, so the wish survives; the
        // following apply withdraws it, and the lift comes once the minimum hold has passed.
        if (held_.held(buttonControl_)) held_.want(buttonControl_, false);   // lift as soon as allowed
        held_.apply(now(runtime_));
    }
    void releaseAll() override { held_.releaseAll(); }

protected:
    virtual void actuateControl(int control, bool down) = 0;
    Runtime& runtime_;
    HeldControls held_;

private:
    // The button slot is the same for both kinds and is handled here; other slots go to the
    // derived class.
    void actuate(int control, bool down) {
        if (control != buttonControl_) {
            actuateControl(control, down);
            return;
        }
        if (!down) buttonFinger_.lift(runtime_);
        else if (GameObject* b = button_.get()) buttonFinger_.press(runtime_, centreOf(*b));
    }
    int buttonControl_;
    Ref<GameObject> button_;
    Finger buttonFinger_{7};
};

class Keyboard final : public HandsBase {
public:
    explicit Keyboard(Runtime& runtime) : HandsBase(runtime, kCount) {}

    std::optional<std::string> cannotDrive() const override {
        auto* input = vehicle::InputSystem::instance.get();
        if (!input || input->controllType != vehicle::InputType::Keyboard)
            return "the level runs in the on-screen input kind, where the keys do not drive";
        return std::nullopt;
    }
    void throttle(bool down) override { held_.want(kUp, down); }
    void brake(bool down) override { held_.want(kDown, down); }
    // Steers by tapping: the key is down while the axis is short of the wish by more than the
    // band. For wanted 0.5 it is wished down at axis 0.4 (0.45 is below 0.5) and up at 0.46 (0.51
    // is not). Beyond 0.97 it stays down, since an axis near 1 could never fall short by that
    // much. Within 0.05 of zero both keys are up.
    void steer(float wanted) override {
        const auto* input = inputOf(runtime_);
        const float axis = input ? input->getAxis("Horizontal") : 0.0f;
        // Only the key of the wanted side is ever pressed: the other would snap the axis
        // through 0. Letting go brings the axis back towards 0 by itself.
        const bool right = wanted > kSteerBand && (wanted > kFullLock || wanted > axis + kSteerBand);
        const bool left = wanted < -kSteerBand && (wanted < -kFullLock || wanted < axis - kSteerBand);
        held_.want(kRight, right);
        held_.want(kLeft, left);
    }
    void directionControl(bool down) override { held_.want(kR, down); }
    bool directionControlHeld() const override { return held_.held(kR); }
    bool throttleHeld() const override { return held_.held(kUp); }
    // How long the throttle still acts if let go now: the rest of the minimum hold, during which
    // the axis keeps rising up to 1, plus the time it then takes to fall to 0. If both rates were
    // 3, an axis at 0.7 with 0.2 s of hold left would reach 1 and give 0.2 + 1/3, about 0.53 s.
    // Without an Input service the axis counts as 1.
    float throttleCarrySeconds() const override {
        if (!held_.held(kUp)) return 0.0f;
        const auto hold = static_cast<float>(held_.heldFor(kUp, now(runtime_)));
        const auto* input = inputOf(runtime_);
        const input::AxisSettings axis;   // the "Vertical" axis's rates
        const float atRelease = std::min((input ? input->getAxis("Vertical") : 1.0f) + axis.sensitivity * hold, 1.0f);
        return hold + std::max(atRelease, 0.0f) / axis.gravity;
    }
    // The same sum for a fresh tap from axis 0: it rises for the minimum hold, then falls back.
    float shortestPushSeconds() const override {
        const input::AxisSettings axis;
        return kMinHoldSeconds + std::min(axis.sensitivity * kMinHoldSeconds, 1.0f) / axis.gravity;
    }

private:
    // The order must match kKeys, which is indexed by these values; kCount also serves as the
    // number of the button slot.
    enum Control { kUp, kDown, kLeft, kRight, kR, kCount };
    void actuateControl(int control, bool down) override {
        static constexpr const char* kKeys[] = {"Up", "Down", "Left", "Right", "R"};
        if (auto* input = inputOf(runtime_)) (void)input->setKeyState(kKeys[control], down, input::EventOrigin::SelfDrive);
    }
};

class Touch final : public HandsBase {
public:
    explicit Touch(Runtime& runtime) : HandsBase(runtime, kCount) {}

    std::optional<std::string> cannotDrive() const override {
        auto* input = vehicle::InputSystem::instance.get();
        if (!input || input->controllType != vehicle::InputType::Mobile)
            return "the level runs in the keyboard input kind, where the on-screen controls are hidden";
        // All five controls are required, the steer buttons too, even when a wheel is there to
        // steer with. The first one not found is named.
        for (const char* path : kPaths)
            if (!control(path)) return std::string("no on-screen control ") + path;
        return std::nullopt;
    }
    void throttle(bool down) override { held_.want(kAccelerate, down); }
    void brake(bool down) override { held_.want(kBrake, down); }
    void steer(float wanted) override {
        vehicle::SteeringWheel* wheel = activeWheel();
        if (!wheel) {
            // Buttons are on or off, so a wish between -0.3 and 0.3 presses neither.
            held_.want(kSteerRight, wanted > kButtonSteer);
            held_.want(kSteerLeft, wanted < -kButtonSteer);
            return;
        }
        // One finger holds the wheel from the first steer on, at its top to begin with.
        const glm::vec2 centre = wheel->centerPoint;
        const float radius = wheelRadius(*wheel);
        if (!wheelFinger_.down()) {
            // The finger starts at the wheel's present angle. This call just presses; turning
            // begins with the next one.
            fingerAngle_ = wheel->GetAngle();
            wheelFinger_.press(runtime_, pointOnWheel(centre, radius));
            return;
        }
        // The most the finger may turn in this frame. The lower bound on the frame time keeps the
        // step above zero when no time has passed.
        const float step = kWheelTurnRate * std::max(runtime_.time().unscaledDeltaTime, 1e-4f);
        const float target = std::clamp(wanted, -1.0f, 1.0f) * wheel->maximumSteeringAngle;
        // The gap is measured from the wheel's own angle, not the finger's, so the finger keeps
        // moving until the wheel has arrived. With a step of 5 degrees and a target of 90, a wheel
        // at 10 moves the finger by 5, and one at 88 by 2.
        fingerAngle_ += std::clamp(target - wheel->GetAngle(), -step, step);
        wheelFinger_.drag(runtime_, pointOnWheel(centre, radius));
    }
    void directionControl(bool down) override { held_.want(kReverse, down); }
    bool directionControlHeld() const override { return held_.held(kReverse); }
    bool throttleHeld() const override { return held_.held(kAccelerate); }
    float throttleCarrySeconds() const override {
        // Only the rest of the minimum hold counts; unlike the keyboard, no falling axis is added.
        return held_.held(kAccelerate) ? static_cast<float>(held_.heldFor(kAccelerate, now(runtime_))) : 0.0f;
    }
    float shortestPushSeconds() const override { return kMinHoldSeconds; }
    void releaseAll() override {
        HandsBase::releaseAll();
        // The wheel finger is not among the held controls, so the base class would leave it
        // pressed.
        if (wheelFinger_.down()) wheelFinger_.lift(runtime_);
    }

private:
    enum Control { kAccelerate, kBrake, kReverse, kSteerLeft, kSteerRight, kCount };
    static constexpr const char* kPaths[] = {"Controls/Pedals/Accelerate", "Controls/Pedals/Brake", "Controls/Reverse",
                                             "Controls/Steering/SteerLeft", "Controls/Steering/SteerRight"};

    GameObject* control(const char* path) const {
        auto* input = vehicle::InputSystem::instance.get();
        return input ? input->gameObject().findChild(path) : nullptr;
    }
    vehicle::SteeringWheel* activeWheel() const {
        auto* input = vehicle::InputSystem::instance.get();
        auto* wheel = input ? input->steeringWheel.get() : nullptr;
        // A hidden wheel counts as none, which makes steer use the buttons.
        return wheel && wheel->gameObject().activeInHierarchy() ? wheel : nullptr;
    }
    static float wheelRadius(const vehicle::SteeringWheel& wheel) {
        const auto* rect = wheel.gameObject().getComponent<ui::RectTransform>();
        // The finger runs at 70 % of half the shorter side: a wheel of 200 by 300 pixels gives 70.
        // The lower limit keeps it well clear of the wheel's dead zone.
        const float half = rect ? 0.5f * std::min(rect->screenRect().width, rect->screenRect().height) : 100.0f;
        return std::max(half * 0.7f, vehicle::SteeringWheel::kDeadZonePx * 2.0f);
    }
    // The finger's point, fingerAngle_ degrees clockwise from the wheel's top.
    glm::vec2 pointOnWheel(glm::vec2 centre, float radius) const {
        // Sine goes to x and cosine to y: 0 degrees gives (0, radius), the top, and 90 gives
        // (radius, 0), the right. Angles past 360 need no wrapping.
        const float a = glm::radians(fingerAngle_);
        return centre + radius * glm::vec2(std::sin(a), std::cos(a));
    }
    void actuateControl(int control, bool down) override {
        Finger& finger = fingers_[control];
        if (!down) {
            finger.lift(runtime_);
            return;
        }
        // this-> is needed because the parameter hides the method of the same name. The control is
        // looked up at each press, and one that is not found gets no press.
        if (GameObject* o = this->control(kPaths[control])) finger.press(runtime_, centreOf(*o));
    }

    // Indexed by Control. Ids 1 to 5 here, 6 for the wheel and 7 for the button must stay
    // distinct, as these fingers can be down at the same time.
    Finger fingers_[kCount] = {Finger(1), Finger(2), Finger(3), Finger(4), Finger(5)};
    Finger wheelFinger_{6};
    float fingerAngle_ = 0.0f;
};

}  // namespace

HeldControls::HeldControls(int count, Actuate actuate) : states_(static_cast<std::size_t>(count)), actuate_(std::move(actuate)) {}

// Sends nothing; the last wish before apply counts. An index out of range, negative ones included,
// makes at() throw.
void HeldControls::want(int control, bool down) { states_.at(static_cast<std::size_t>(control)).wanted = down; }

bool HeldControls::held(int control) const { return states_.at(static_cast<std::size_t>(control)).actual; }

// The time left before this control may change again, not the time it has been down. It runs after
// a release as well as after a press, and ends at 0.
double HeldControls::heldFor(int control, double now) const {
    const State& s = states_.at(static_cast<std::size_t>(control));
    return std::max(0.0, s.lastChange + kMinHoldSeconds + kHoldSlack - now);
}

void HeldControls::apply(double now) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        // A change that comes too early is put off, not lost: the wish stays and is tried again at
        // each apply. A wish taken back in the meantime leaves no event at all.
        if (s.wanted == s.actual || now - s.lastChange < kMinHoldSeconds + kHoldSlack) continue;
        // State and time are set before the callback, so held already gives the new answer inside
        // it.
        s.actual = s.wanted;
        s.lastChange = now;
        actuate_(static_cast<int>(i), s.actual);
    }
}

// Lets go at once, without regard to the minimum hold, and clears wishes not yet acted on.
// lastChange stays as it was, so the next press is timed from the last change made by apply.
void HeldControls::releaseAll() {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        s.wanted = false;
        if (!s.actual) continue;
        s.actual = false;
        actuate_(static_cast<int>(i), false);
    }
}

std::unique_ptr<DriverHands> keyboardHands(Runtime& runtime) { return std::make_unique<Keyboard>(runtime); }
std::unique_ptr<DriverHands> touchHands(Runtime& runtime) { return std::make_unique<Touch>(runtime); }

}  // namespace bayline::levelplay
