#pragma once
// Gamepad buttons and axes in the layout of a standard controller (the order SDL's game
// controller interface uses, so its source maps them one to one).
//
// Axis values: sticks -1..1 with right and up positive (a source whose device reports y
// down negates it); triggers 0..1.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace bayline::input {

enum class GamepadButton : unsigned char {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

enum class GamepadAxis : unsigned char { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

// Names used in replay files and by the console; in enum order.
inline constexpr std::array<std::pair<GamepadButton, std::string_view>, kGamepadButtonCount> kGamepadButtonNames{{
    {GamepadButton::A, "A"}, {GamepadButton::B, "B"}, {GamepadButton::X, "X"}, {GamepadButton::Y, "Y"},
    {GamepadButton::Back, "Back"}, {GamepadButton::Guide, "Guide"}, {GamepadButton::Start, "Start"},
    {GamepadButton::LeftStick, "LeftStick"}, {GamepadButton::RightStick, "RightStick"},
    {GamepadButton::LeftShoulder, "LeftShoulder"}, {GamepadButton::RightShoulder, "RightShoulder"},
    {GamepadButton::DPadUp, "DPadUp"}, {GamepadButton::DPadDown, "DPadDown"},
    {GamepadButton::DPadLeft, "DPadLeft"}, {GamepadButton::DPadRight, "DPadRight"},
}};
inline constexpr std::array<std::pair<GamepadAxis, std::string_view>, kGamepadAxisCount> kGamepadAxisNames{{
    {GamepadAxis::LeftX, "LeftX"}, {GamepadAxis::LeftY, "LeftY"}, {GamepadAxis::RightX, "RightX"},
    {GamepadAxis::RightY, "RightY"}, {GamepadAxis::LeftTrigger, "LeftTrigger"},
    {GamepadAxis::RightTrigger, "RightTrigger"},
}};

template <typename E, std::size_t N>
[[nodiscard]] constexpr std::optional<E> fromName(const std::array<std::pair<E, std::string_view>, N>& table,
                                                  std::string_view name) {
    for (const auto& [value, text] : table)
        if (text == name) return value;
    return std::nullopt;
}
template <typename E, std::size_t N>
[[nodiscard]] constexpr std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? table[i].second : std::string_view("?");
}

}  // namespace bayline::input
