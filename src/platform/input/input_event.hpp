#pragma once
// What an input source writes: one event per device change. The SDL pump, the automation
// console, tests and replays all feed the same events, and a recorder sees each one in the
// frame it takes effect, so a recorded run replays exactly.
//
// Text form, one event per line (replay files):
//   key R down                    mouse-button 1 up
//   pointer down 0 640 360 touch  scroll 0 1
//   pad-button Start down         pad-axis LeftX -0.5
//   sensor 0.1 0 -1               sensor none
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/input/gamepad.hpp"
#include "platform/input/key.hpp"
#include "platform/input/pointer.hpp"

namespace bayline::input {

struct KeyEvent {
    Key key = Key::A;
    bool down = false;
    bool operator==(const KeyEvent&) const = default;
};
// Mouse buttons other than the primary one (which is a pointer event of pointer 0).
struct MouseButtonEvent {
    int button = 1;
    bool down = false;
    bool operator==(const MouseButtonEvent&) const = default;
};
struct ScrollEvent {
    glm::vec2 notches{0.0f};
    bool operator==(const ScrollEvent&) const = default;
};
struct PadButtonEvent {
    GamepadButton button = GamepadButton::A;
    bool down = false;
    bool operator==(const PadButtonEvent&) const = default;
};
struct PadAxisEvent {
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;
    bool operator==(const PadAxisEvent&) const = default;
};
// A device sensor's acceleration in g; nullopt when the device has none.
struct SensorEvent {
    std::optional<glm::vec3> reading;
    bool operator==(const SensorEvent&) const = default;
};

// Who wrote an event: a person (the window, the console, a replay of a person's run) or the
// game driving the car by itself through the same controls, whose own presses are no sign
// of a player.
enum class EventOrigin { Player, SelfDrive };

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, PointerEvent, ScrollEvent, PadButtonEvent, PadAxisEvent, SensorEvent>;

[[nodiscard]] std::string formatInputEvent(const InputEvent& event);
// The error names the word that does not fit.
[[nodiscard]] Result<InputEvent> parseInputEvent(std::string_view line);

}  // namespace bayline::input
