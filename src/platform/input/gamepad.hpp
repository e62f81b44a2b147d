#pragma once
// Gamepad buttons and axes in the layout of a standard controller (the order SDL's game
// controller interface uses, so its source maps them one to one).
//
// Axis values: sticks -1..1 with right and up positive (a source whose device reports y
// down negates it); triggers 0..1.
#include <cstddef>

namespace bayline::input {

enum class GamepadButton : unsigned char {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

enum class GamepadAxis : unsigned char { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

}  // namespace bayline::input
