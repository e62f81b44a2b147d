/*
 * Turns queued device events into a per-frame input state that the game can poll. The source side
 * (feed and the set and queue methods) only appends to pending_; beginFrame, run once per frame
 * before the game reads anything, clears the last frame's edges, applies the queue in order and
 * then moves the smoothed axes. Pad buttons can also act as keys, and pointer 0, be it mouse or
 * finger, also drives mouse button 0. The held_ flag makes the axis, button and tilt queries
 * answer as if nothing were touched, while the state underneath keeps updating.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/result.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::input {
namespace {

// Lands exactly on the target instead of passing it: from 0.9 towards 1 with a step of 0.3 the
// result is 1. updateAxes relies on this to come to rest at exactly 0.
float moveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

// The larger magnitude wins, as when several devices feed one axis.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// A control going down: what a person does to take the controls.
bool isPress(const InputEvent& e) {
    if (const auto* k = std::get_if<KeyEvent>(&e)) return k->down;
    if (const auto* m = std::get_if<MouseButtonEvent>(&e)) return m->down;
    if (const auto* p = std::get_if<PointerEvent>(&e)) return p->phase == PointerPhase::Down;
    if (const auto* b = std::get_if<PadButtonEvent>(&e)) return b->down;
    // Releases, pointer moves, scrolling, stick or trigger values and sensor readings do not count
    // as a press.
    return false;
}

// These three names are tested before the configured axes, so an axis of the same name in the
// settings would not be reached.
constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
constexpr std::string_view kScrollWheel = "Mouse ScrollWheel";

}  // namespace

std::vector<AxisSettings> defaultAxes() {
    AxisSettings horizontal;
    horizontal.name = "Horizontal";
    horizontal.negativeKeys = {Key::Left, Key::A};
    horizontal.positiveKeys = {Key::Right, Key::D};
    horizontal.padAxes = {{GamepadAxis::LeftX, 1.0f}};
    AxisSettings vertical;
    vertical.name = "Vertical";
    vertical.negativeKeys = {Key::Down, Key::S};
    vertical.positiveKeys = {Key::Up, Key::W};
    vertical.padAxes = {{GamepadAxis::LeftY, 1.0f}, {GamepadAxis::RightTrigger, 1.0f}, {GamepadAxis::LeftTrigger, -1.0f}};
    return {horizontal, vertical};
}

std::vector<ButtonSettings> defaultButtons() {
    ButtonSettings fire1;
    fire1.name = "Fire1";
    // Mouse button 0 is also set by touch pointer 0, so the first finger on the screen fires too.
    fire1.mouseButtons = {0};
    fire1.padButtons = {GamepadButton::A};
    return {fire1};
}

// Start and Back share Escape. refreshKey keeps that key held until both are up.
std::vector<PadKeyBinding> defaultPadKeys() {
    return {
        {GamepadButton::Y, Key::R},          {GamepadButton::X, Key::H},
        {GamepadButton::B, Key::Space},      {GamepadButton::Start, Key::Escape},
        {GamepadButton::Back, Key::Escape},  {GamepadButton::DPadUp, Key::Up},
        {GamepadButton::DPadDown, Key::Down}, {GamepadButton::DPadLeft, Key::Left},
        {GamepadButton::DPadRight, Key::Right},
    };
}

// axisValue_ and axisTarget_ run parallel to settings_.axes and are indexed together, so the
// number of axes must stay fixed after construction.
Input::Input(const InputSettings& settings)
    : settings_(settings), axisValue_(settings.axes.size(), 0.0f), axisTarget_(settings.axes.size(), 0.0f) {}

// ---------------------------------------------------------------- frame

void Input::beginFrame(Runtime& runtime) {
    // Edges live for one frame, so they are cleared before the new events are applied. The held
    // states stay, since they change on an event and not with time.
    keyDown_.reset();
    keyUp_.reset();
    padDown_.reset();
    padUp_.reset();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    framePointerEvents_.clear();
    // From here on, queueTouch may hand out these finger ids again.
    fingersLiftedThisFrame_.clear();
    // A finger lifted last frame is gone; the others rest until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    std::vector<PendingEvent> events;
    // The queue is emptied before the loop, so an event fed while this batch is handled waits for
    // the next frame and cannot disturb the iteration.
    events.swap(pending_);
    for (const auto& [e, origin] : events) {
        // The recorder gets the event with its origin before it changes any state, in the order in
        // which it is applied.
        if (recorder_) recorder_(e, origin);
        if (origin == EventOrigin::Player && isPress(e)) ++playerPresses_;
        std::visit([this](const auto& event) { apply(event); }, e);
    }
    // Runs after the events, so a key pressed in this batch already moves its axis in the same
    // frame.
    updateAxes(runtime.time().unscaledDeltaTime);
}

void Input::apply(const KeyEvent& e) {
    // keyboard_ holds the physical key alone; refreshKey merges it with the bound pad buttons into
    // keyHeld_.
    keyboard_[index(e.key)] = e.down;
    refreshKey(e.key);
}

void Input::apply(const MouseButtonEvent& e) { setMouse(e.button, e.down); }

void Input::apply(const PointerEvent& e) {
    if (e.source == PointerSource::Touch) {
        const bool down = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.fingerId == e.pointerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        // Returning here also keeps the stray event out of framePointerEvents_ and away from the
        // emulated mouse.
        if (e.phase != PointerPhase::Down && !down) return;   // a finger that is not down reports nothing
        applyTouch(e);
    }
    framePointerEvents_.push_back(e);
    if (e.pointerId == 0) {
        // A press does not count as movement: a finger landing elsewhere is no mouse sweep.
        if (e.phase == PointerPhase::Move) mouseDelta_ += e.position - mousePosition_;
        mousePosition_ = e.position;
        if (e.phase == PointerPhase::Down) setMouse(0, true);
        if (e.phase == PointerPhase::Up) setMouse(0, false);
    }
}

void Input::applyTouch(const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
        // Down again without a lift: the old touch ends and a new one begins.
        std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.pointerId; });
        touches_.push_back(Touch{e.pointerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
        return;
    }
    // The result is used without a check: apply calls this for a move or lift only after finding a
    // live touch with the same id.
    auto live = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == e.pointerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // The delta adds up over the frame: moves from x 10 to 14 and then to 20 leave 10.
    live->deltaPosition += e.position - live->position;
    const bool moved = live->position != e.position;
    live->position = e.position;
    // A finger that lands and moves in one frame stays Began, so its start is not lost. A lift
    // takes precedence over both.
    if (e.phase == PointerPhase::Up) live->phase = TouchPhase::Ended;
    else if (moved && live->phase != TouchPhase::Began) live->phase = TouchPhase::Moved;
}

void Input::apply(const ScrollEvent& e) { scroll_ += e.notches; }

void Input::apply(const PadButtonEvent& e) {
    const std::size_t i = index(e.button);
    if (padHeld_[i] != e.down) (e.down ? padDown_ : padUp_)[i] = true;
    // Must be stored before the loop below, because refreshKey reads padHeld_.
    padHeld_[i] = e.down;
    for (const PadKeyBinding& b : settings_.padKeys)
        if (b.button == e.button) refreshKey(b.key);
}

// Stored raw; the dead zone is applied on reading, in gamepadAxis.
void Input::apply(const PadAxisEvent& e) { padAxes_[static_cast<std::size_t>(e.axis)] = e.value; }

void Input::apply(const SensorEvent& e) { sensor_ = e.reading; }

// A key is held while its physical key or a bound pad button is down, and an edge arises only when
// that combined state changes. With Space and pad B both down, releasing one gives no key-up;
// releasing the second does.
void Input::refreshKey(Key key) {
    const std::size_t i = index(key);
    bool held = keyboard_[i];
    for (const PadKeyBinding& b : settings_.padKeys)
        if (b.key == key && padHeld_[index(b.button)]) held = true;
    if (held == keyHeld_[i]) return;
    keyHeld_[i] = held;
    (held ? keyDown_ : keyUp_)[i] = true;
}

void Input::setMouse(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    const auto i = static_cast<std::size_t>(button);
    // A repeated report of the same state gives no second edge.
    if (mouseHeld_[i] == down) return;
    mouseHeld_[i] = down;
    (down ? mouseDown_ : mouseUp_)[i] = true;
}

// Ramps each axis towards its keys. With sensitivity 3 and dt 0.1, a held positive key takes the
// value from 0 to 0.3, 0.6, 0.9 and then 1; after release, gravity brings it back to 0 in the same
// way.
void Input::updateAxes(float dt) {
    for (std::size_t i = 0; i < settings_.axes.size(); ++i) {
        const AxisSettings& axis = settings_.axes[i];
        // Opposite keys held together cancel to 0, so the axis falls back by gravity.
        const float target = (anyHeld(axis.positiveKeys) ? 1.0f : 0.0f) - (anyHeld(axis.negativeKeys) ? 1.0f : 0.0f);
        float value = axisValue_[i];
        if (target != 0.0f) {
            // With snap, reversing starts from the centre: at 0.6 with target -1 and a step of 0.3
            // the result is -0.3, where without snap it would be 0.3.
            if (axis.snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
            value = moveTowards(value, target, axis.sensitivity * dt);
        } else {
            value = moveTowards(value, 0.0f, axis.gravity * dt);
        }
        axisValue_[i] = value;
        axisTarget_[i] = target;
    }
}

// ---------------------------------------------------------------- game side

bool Input::anyHeld(const std::vector<Key>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [this](Key k) { return keyHeld_[index(k)]; });
}

// Logs a name once, since the game may ask for it every frame. The name alone is remembered, so an
// axis and a button with the same unknown name share one message.
void Input::reportUnknown(std::string_view kind, std::string_view name) const {
    if (reported_.find(name) != reported_.end()) return;
    reported_.emplace(name);
    log::error("input", "no {} named \"{}\" in the input settings", kind, name);
}

const AxisSettings* Input::findAxis(std::string_view name, std::size_t& at) const {
    for (std::size_t i = 0; i < settings_.axes.size(); ++i)
        if (settings_.axes[i].name == name) {
            at = i;
            return &settings_.axes[i];
        }
    return nullptr;
}

const ButtonSettings* Input::findButton(std::string_view name) const {
    for (const ButtonSettings& b : settings_.buttons)
        if (b.name == name) return &b;
    return nullptr;
}

float Input::gamepadAxis(GamepadAxis axis) const {
    if (held_) return 0.0f;
    const float v = padAxes_[static_cast<std::size_t>(axis)];
    // Values at or past the dead zone pass unscaled: with a zone of 0.2, 0.19 reads as 0 and 0.2
    // as 0.2.
    return std::abs(v) < settings_.padDeadZone ? 0.0f : v;
}

float Input::padValue(const AxisSettings& axis) const {
    float v = 0.0f;
    for (const PadAxisBinding& b : axis.padAxes) v = stronger(v, gamepadAxis(b.axis) * b.scale);
    return v;
}

float Input::getAxis(std::string_view name) const {
    if (held_) return 0.0f;
    if (name == kMouseX) return mouseDelta_.x * settings_.mouseAxisScale;
    if (name == kMouseY) return mouseDelta_.y * settings_.mouseAxisScale;
    if (name == kScrollWheel) return scroll_.y * settings_.scrollAxisScale;
    std::size_t at = 0;
    const AxisSettings* axis = findAxis(name, at);
    if (!axis) {
        reportUnknown("axis", name);
        return 0.0f;
    }
    // Only the key part is smoothed; the stick value comes in directly and wins when its magnitude
    // is larger.
    return stronger(axisValue_[at], padValue(*axis));
}

float Input::getAxisRaw(std::string_view name) const {
    if (held_) return 0.0f;
    if (name == kMouseX || name == kMouseY || name == kScrollWheel) return getAxis(name);
    std::size_t at = 0;
    const AxisSettings* axis = findAxis(name, at);
    if (!axis) {
        reportUnknown("axis", name);
        return 0.0f;
    }
    // Takes the key target (-1, 0 or 1) without the ramp. A stick still gives its analogue value.
    return stronger(axisTarget_[at], padValue(*axis));
}

bool Input::getButton(std::string_view name) const {
    const ButtonSettings* b = findButton(name);
    if (!b) {
        reportUnknown("button", name);
        return false;
    }
    // Checked after the lookup, so a misspelt name is logged even while input is held back.
    if (held_) return false;
    return anyHeld(b->keys) || std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [this](int m) { return getMouseButton(m); }) ||
           std::any_of(b->padButtons.begin(), b->padButtons.end(), [this](GamepadButton p) { return padHeld_[index(p)]; });
}

// Edges are tested per source, not for the button as a whole: with Fire1 held by the mouse,
// pressing pad A reports down again.
bool Input::getButtonDown(std::string_view name) const {
    const ButtonSettings* b = findButton(name);
    if (!b) {
        reportUnknown("button", name);
        return false;
    }
    if (held_) return false;
    return std::any_of(b->keys.begin(), b->keys.end(), [this](Key k) { return keyDown_[index(k)]; }) ||
           std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [this](int m) { return getMouseButtonDown(m); }) ||
           std::any_of(b->padButtons.begin(), b->padButtons.end(), [this](GamepadButton p) { return padDown_[index(p)]; });
}

// True when one source is released, even if another still holds the button and getButton stays
// true.
bool Input::getButtonUp(std::string_view name) const {
    const ButtonSettings* b = findButton(name);
    if (!b) {
        reportUnknown("button", name);
        return false;
    }
    if (held_) return false;
    return std::any_of(b->keys.begin(), b->keys.end(), [this](Key k) { return keyUp_[index(k)]; }) ||
           std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [this](int m) { return getMouseButtonUp(m); }) ||
           std::any_of(b->padButtons.begin(), b->padButtons.end(), [this](GamepadButton p) { return padUp_[index(p)]; });
}

bool Input::getMouseButton(int button) const {
    return !held_ && button >= 0 && button < kMouseButtonCount && mouseHeld_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonDown(int button) const {
    return !held_ && button >= 0 && button < kMouseButtonCount && mouseDown_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return !held_ && button >= 0 && button < kMouseButtonCount && mouseUp_[static_cast<std::size_t>(button)];
}

// A bad index is logged and answered with a resting touch whose finger id is -1. Do not keep the
// reference past the frame, because beginFrame erases from and adds to touches_.
const Touch& Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount()) {
        static const Touch resting{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Stationary};
        log::error("input", "getTouch({}) with {} touches", i, touchCount());
        return resting;
    }
    return touches_[static_cast<std::size_t>(i)];
}

// A sensor reading wins over the pad, and the pad over the tilt keys. Without a sensor, x is the
// tilt and z stays at -1, the device lying flat.
glm::vec3 Input::acceleration() const {
    if (held_) return {0.0f, 0.0f, -1.0f};
    if (sensor_) return *sensor_;
    float x = gamepadAxis(settings_.tiltPadAxis);
    // The exact comparison works because gamepadAxis returns precisely 0 inside the dead zone.
    if (x == 0.0f) x = (anyHeld(settings_.tiltRightKeys) ? 1.0f : 0.0f) - (anyHeld(settings_.tiltLeftKeys) ? 1.0f : 0.0f);
    return {x, 0.0f, -1.0f};
}

// ---------------------------------------------------------------- source side

void Input::feed(const InputEvent& event, EventOrigin origin) {
    // Follows pointer 0 as events are queued, ahead of mousePosition_, so a click queued after a
    // move in the same frame lands at the new place.
    if (const auto* p = std::get_if<PointerEvent>(&event); p && p->pointerId == 0) stagedMousePosition_ = p->position;
    pending_.push_back({event, origin});
}

void Input::setKeyState(Key key, bool down, EventOrigin origin) { feed(KeyEvent{key, down}, origin); }

Result<void> Input::setKeyState(std::string_view name, bool down, EventOrigin origin) {
    const auto key = keyFromName(name);
    if (!key) return Error{fmt::format("unknown key \"{}\" (keys are named A..Z, 0..9, Escape, Space, Return, Up, Down, Left, Right, LeftShift, F1, ...)", name)};
    setKeyState(*key, down, origin);
    return {};
}

void Input::setMouseButton(int button, bool down) {
    // Button 0 travels as a pointer event, so it also appears in framePointerEvents_; applying
    // that event sets the mouse button as well.
    if (button == 0) feed(PointerEvent{down ? PointerPhase::Down : PointerPhase::Up, 0, stagedMousePosition_, PointerSource::Mouse});
    else feed(MouseButtonEvent{button, down});
}

void Input::setMousePosition(glm::vec2 position) { feed(PointerEvent{PointerPhase::Move, 0, position, PointerSource::Mouse}); }

void Input::addScroll(glm::vec2 notches) { feed(ScrollEvent{notches}); }

void Input::queuePointer(const PointerEvent& event, EventOrigin origin) { feed(event, origin); }

// Maps a device's finger number to the lowest free small id, so a lone finger normally gets 0 and
// drives the mouse. The id is held until the lift; a move or lift from an unknown finger gives
// nothing.
std::optional<int> Input::queueTouch(PointerPhase phase, std::int64_t deviceFinger, glm::vec2 position) {
    auto known = stagedFingers_.find(deviceFinger);
    int id = 0;
    if (known != stagedFingers_.end()) {
        id = known->second;
    } else {
        if (phase != PointerPhase::Down) return std::nullopt;
        auto taken = [this](int candidate) {
            // An id lifted since the last beginFrame stays taken. Reusing it in the same batch
            // would make applyTouch erase the ended touch before the game sees it.
            if (fingersLiftedThisFrame_.count(candidate)) return true;
            return std::any_of(stagedFingers_.begin(), stagedFingers_.end(), [candidate](const auto& f) { return f.second == candidate; });
        };
        while (taken(id)) ++id;
        stagedFingers_[deviceFinger] = id;
    }
    if (phase == PointerPhase::Up) {
        stagedFingers_.erase(deviceFinger);
        fingersLiftedThisFrame_.insert(id);
    }
    feed(PointerEvent{phase, id, position, PointerSource::Touch});
    return id;
}

void Input::setGamepadButton(GamepadButton button, bool down) { feed(PadButtonEvent{button, down}); }

void Input::setGamepadAxis(GamepadAxis axis, float value) { feed(PadAxisEvent{axis, value}); }

void Input::setSensorAcceleration(std::optional<glm::vec3> reading) { feed(SensorEvent{reading}); }

void installInput(Runtime& runtime) {
    // An Input already registered, perhaps with its own settings, is kept, so calling this twice
    // does no harm.
    if (!runtime.service<Input>()) runtime.addService(std::make_unique<Input>());
}

}  // namespace bayline::input
