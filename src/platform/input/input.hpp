#pragma once
// The input service: keyboard, named axes and buttons, mouse, touches, gamepad and device
// acceleration, polled once per frame (frame phase 1).
//
// Two sides:
//  - The game reads the state of the current frame: held keys, keys that went down or up
//    in this frame (visible for exactly that frame, physics steps included), smoothed axes,
//    touches, the mouse, acceleration.
//  - Sources write device events (see input_event.hpp): the window's event pump, the
//    automation console, replays and tests all call the same setters, and nothing needs a
//    window library. Nothing a source writes is visible before the next beginFrame; there
//    the events are applied in the order written, so a key pressed and released between two
//    frames still shows both edges in that frame.
//
// Pointer events (mouse primary button and fingers) are also kept, in order, for the UI,
// which routes them one by one in the same frame's UI phase (see pointerEvents()).
//
// For a window source: mouse and finger positions are screen pixels from the bottom left
// (fromTopLeft() converts); mouse events that the window system synthesises from touches
// must be dropped, as fingers arrive as touches; the phone's back button is Escape.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/core/service.hpp"
#include "platform/input/gamepad.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/key.hpp"
#include "platform/input/pointer.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::input {

inline constexpr int kMouseButtonCount = 3;   // 0 primary (left), 1 right, 2 middle

struct PadAxisBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    float scale = 1.0f;   // -1 turns a trigger into the negative half of an axis
};

// A named axis. Keys give a digital target (-1, 0, 1) that the axis value follows with
// smoothing; gamepad axes give their value directly (after the dead zone). The axis reads
// whichever source has the larger magnitude.
struct AxisSettings {
    std::string name;
    std::vector<Key> negativeKeys;
    std::vector<Key> positiveKeys;
    std::vector<PadAxisBinding> padAxes;
    float sensitivity = 3.0f;   // units per second toward the held keys' target
    float gravity = 3.0f;       // units per second back to 0 while no key is held
    bool snap = true;           // pressing the opposite direction first jumps to 0
};

// A named button ("Fire1"): held while any of its inputs is held.
struct ButtonSettings {
    std::string name;
    std::vector<Key> keys;
    std::vector<int> mouseButtons;
    std::vector<GamepadButton> padButtons;
};

// A gamepad button that acts as a key, so the game's key rules serve the pad too
// (Start and Back are the back key, Escape).
struct PadKeyBinding {
    GamepadButton button = GamepadButton::A;
    Key key = Key::Escape;
};

// "Horizontal": Left/A, Right/D, left stick x. "Vertical": Down/S, Up/W, left stick y,
// right trigger (throttle) up, left trigger (brake) down.
[[nodiscard]] std::vector<AxisSettings> defaultAxes();
// "Fire1": primary mouse button or pad A.
[[nodiscard]] std::vector<ButtonSettings> defaultButtons();
// Y reverse (R), X horn (H), B hand brake (Space), Start pause and Back (Escape), D-pad arrows.
[[nodiscard]] std::vector<PadKeyBinding> defaultPadKeys();

struct InputSettings {
    std::vector<AxisSettings> axes = defaultAxes();
    std::vector<ButtonSettings> buttons = defaultButtons();
    std::vector<PadKeyBinding> padKeys = defaultPadKeys();
    float padDeadZone = 0.19f;       // smaller pad axis magnitudes read as 0
    float mouseAxisScale = 0.1f;     // "Mouse X" / "Mouse Y" per screen pixel moved
    float scrollAxisScale = 0.1f;    // "Mouse ScrollWheel" per wheel notch
    // Stand-in tilt while no device sensor reports: the pad axis, else these keys (x = -1 / 1).
    GamepadAxis tiltPadAxis = GamepadAxis::LeftX;
    std::vector<Key> tiltLeftKeys{Key::Left, Key::A};
    std::vector<Key> tiltRightKeys{Key::Right, Key::D};
};

class Input final : public Service {
public:
    explicit Input(const InputSettings& settings = {});

    // Applies the events written since the last frame and updates edges and axes. Axis
    // smoothing runs on unscaled time: menus stay responsive while the game is paused.
    void beginFrame(Runtime& runtime) override;

    // ---------------------------------------------------------------- game side
    [[nodiscard]] bool getKey(Key key) const { return !held_ && keyHeld_[index(key)]; }
    [[nodiscard]] bool getKeyDown(Key key) const { return !held_ && keyDown_[index(key)]; }
    [[nodiscard]] bool getKeyUp(Key key) const { return !held_ && keyUp_[index(key)]; }

    // Named axes of the settings plus "Mouse X", "Mouse Y" (movement of pointer 0 this frame)
    // and "Mouse ScrollWheel". An unknown name is a programming error: logged once, reads 0.
    [[nodiscard]] float getAxis(std::string_view name) const;
    // Without smoothing: keys give -1, 0 or 1.
    [[nodiscard]] float getAxisRaw(std::string_view name) const;

    [[nodiscard]] bool getButton(std::string_view name) const;
    [[nodiscard]] bool getButtonDown(std::string_view name) const;
    [[nodiscard]] bool getButtonUp(std::string_view name) const;

    [[nodiscard]] bool getMouseButton(int button) const;
    [[nodiscard]] bool getMouseButtonDown(int button) const;
    [[nodiscard]] bool getMouseButtonUp(int button) const;
    // Screen pixels, origin bottom left.
    [[nodiscard]] glm::vec2 mousePosition() const { return mousePosition_; }
    [[nodiscard]] glm::vec2 mouseScrollDelta() const { return scroll_; }   // wheel notches this frame

    // Fingers down this frame, in the order they touched; a finger lifted this frame is
    // still listed with phase Ended (a tap within one frame shows only as Ended).
    [[nodiscard]] int touchCount() const { return held_ ? 0 : static_cast<int>(touches_.size()); }
    // An index outside 0..touchCount()-1 is a programming error: logged, reads a resting touch.
    [[nodiscard]] const Touch& getTouch(int index) const;
    [[nodiscard]] std::span<const Touch> touches() const { return held_ ? std::span<const Touch>{} : std::span<const Touch>(touches_); }

    // The device's acceleration in g. Without a sensor reading a stand-in is used: x from
    // the tilt pad axis or the tilt keys, as a device lying face up would report (x, 0, -1).
    [[nodiscard]] glm::vec3 acceleration() const;

    // Whether the game runs on a touch screen: the window found a touch device, or the
    // player asked for the on-screen controls (--touch). Levels then start with them.
    [[nodiscard]] bool touchScreen() const { return touchScreen_; }

    [[nodiscard]] bool getGamepadButton(GamepadButton button) const { return !held_ && padHeld_[index(button)]; }
    [[nodiscard]] bool getGamepadButtonDown(GamepadButton button) const { return !held_ && padDown_[index(button)]; }
    [[nodiscard]] bool getGamepadButtonUp(GamepadButton button) const { return !held_ && padUp_[index(button)]; }
    // Dead zone applied.
    [[nodiscard]] float gamepadAxis(GamepadAxis axis) const;

    // An overlay that takes the input (a full-screen ad) holds it: until it lets go, the
    // reads above see a device at rest (no key, button, axis, mouse button, touch or tilt),
    // while pointer events still reach the UI, whose hit testing gives them to the overlay
    // on top. The holder reads the back key through holderKeyUp.
    void holdInput(bool held) { held_ = held; }
    [[nodiscard]] bool inputHeld() const { return held_; }
    [[nodiscard]] bool holderKeyUp(Key key) const { return keyUp_[index(key)]; }

    // This frame's pointer events, in the order they were written. Moves and releases of a
    // finger that is not down are dropped.
    [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return framePointerEvents_; }

    // How many presses (a key, a mouse button, a finger, a pad button going down) a
    // person has made since the service began, counted as they take effect.
    [[nodiscard]] std::uint64_t playerPresses() const { return playerPresses_; }

    // ---------------------------------------------------------------- source side
    // Every setter below writes one event, a person's unless told; feed() takes any event
    // (replays).
    void feed(const InputEvent& event, EventOrigin origin = EventOrigin::Player);
    void setKeyState(Key key, bool down, EventOrigin origin = EventOrigin::Player);
    // By name, for the console and scripts: "unknown key" names the key when it is none.
    Result<void> setKeyState(std::string_view keyName, bool down, EventOrigin origin = EventOrigin::Player);
    // Button 0 (primary) becomes a pointer event of pointer 0 at the mouse position.
    void setMouseButton(int button, bool down);
    // A Move of pointer 0 (a drag while the primary button is down, else a hover).
    void setMousePosition(glm::vec2 screenPosition);
    void addScroll(glm::vec2 notches);
    // A pointer event with its id chosen by the caller (console, tests).
    void queuePointer(const PointerEvent& event, EventOrigin origin = EventOrigin::Player);
    // A finger of a touch device, known by the device's own finger number: it gets the
    // lowest pointer id not in use (the first finger 0), kept until it lifts. Returns that
    // id, or nullopt for a move or lift of a finger that is not down (nothing is written).
    std::optional<int> queueTouch(PointerPhase phase, std::int64_t deviceFinger, glm::vec2 screenPosition);
    void setGamepadButton(GamepadButton button, bool down);
    void setGamepadAxis(GamepadAxis axis, float value);
    // A device sensor's reading; nullopt when the device has none (the stand-in applies).
    void setSensorAcceleration(std::optional<glm::vec3> reading);
    // Set by the host from --touch and by a window source that finds a touch device.
    void setTouchScreen(bool present) { touchScreen_ = present; }

    // Sees every event as beginFrame applies it, in order, with where it came from:
    // recording a run for replay.
    using Recorder = std::function<void(const InputEvent&, EventOrigin)>;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }

private:
    static constexpr std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t index(GamepadButton b) { return static_cast<std::size_t>(b); }

    void apply(const KeyEvent& e);
    void apply(const MouseButtonEvent& e);
    void apply(const PointerEvent& e);
    void apply(const ScrollEvent& e);
    void apply(const PadButtonEvent& e);
    void apply(const PadAxisEvent& e);
    void apply(const SensorEvent& e);
    void applyTouch(const PointerEvent& e);
    void refreshKey(Key key);
    void setMouse(int button, bool down);
    void updateAxes(float unscaledDt);
    [[nodiscard]] const AxisSettings* findAxis(std::string_view name, std::size_t& at) const;
    [[nodiscard]] const ButtonSettings* findButton(std::string_view name) const;
    [[nodiscard]] float padValue(const AxisSettings& axis) const;
    [[nodiscard]] bool anyHeld(const std::vector<Key>& keys) const;
    void reportUnknown(std::string_view kind, std::string_view name) const;

    InputSettings settings_;
    struct PendingEvent {
        InputEvent event;
        EventOrigin origin = EventOrigin::Player;
    };
    std::vector<PendingEvent> pending_;
    std::uint64_t playerPresses_ = 0;
    Recorder recorder_;
    // What sources have written so far, ahead of the applied state: needed to turn a
    // primary-button change into a pointer event at the right position, and to give a
    // new finger an id.
    glm::vec2 stagedMousePosition_{0.0f};
    std::map<std::int64_t, int> stagedFingers_;   // device finger -> pointer id, while down
    std::set<int> fingersLiftedThisFrame_;        // not reused before their lift is applied

    std::bitset<kKeyCount> keyboard_;   // raw keyboard state
    std::bitset<kKeyCount> keyHeld_;    // keyboard or a pad button bound to the key
    std::bitset<kKeyCount> keyDown_;
    std::bitset<kKeyCount> keyUp_;
    std::bitset<kGamepadButtonCount> padHeld_;
    std::bitset<kGamepadButtonCount> padDown_;
    std::bitset<kGamepadButtonCount> padUp_;
    std::array<float, kGamepadAxisCount> padAxes_{};
    std::array<bool, kMouseButtonCount> mouseHeld_{};
    std::array<bool, kMouseButtonCount> mouseDown_{};
    std::array<bool, kMouseButtonCount> mouseUp_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::vector<Touch> touches_;
    std::optional<glm::vec3> sensor_;
    bool touchScreen_ = false;
    bool held_ = false;
    std::vector<float> axisValue_;    // smoothed key part, per settings axis
    std::vector<float> axisTarget_;   // raw key part
    std::vector<PointerEvent> framePointerEvents_;
    mutable std::set<std::string, std::less<>> reported_;
};

// Adds the input service with the default settings to a runtime; a second call does nothing.
// Reach it with runtime.service<input::Input>().
void installInput(Runtime& runtime);

}  // namespace bayline::input
