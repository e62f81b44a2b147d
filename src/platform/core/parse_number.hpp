#pragma once
// Numbers written as text (console words, command-line values, recording fields): the whole
// text or nothing, by std::from_chars's rules: an optional leading '-', no '+', no blanks, no
// "0x"; floats also read "inf" and "nan".
#include <charconv>
#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>

namespace bayline {

// nullopt when any character is left over or the value does not fit T.
template <std::integral T>
[[nodiscard]] std::optional<T> parseNumber(std::string_view text, int base = 10) {
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

template <std::floating_point T>
[[nodiscard]] std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// parseNumber without "inf" and "nan".
template <std::floating_point T>
[[nodiscard]] std::optional<T> parseFiniteNumber(std::string_view text) {
    const std::optional<T> value = parseNumber<T>(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The value as a long when it is a whole number from least to most; nullopt for a fraction,
// anything out of range and what is not finite (casting those is undefined).
[[nodiscard]] std::optional<long> wholeNumberIn(double value, long least, long most);

// A whole number from least to most however it is written: "60", "60.0" and "6e1" alike.
[[nodiscard]] std::optional<long> parseWholeNumber(std::string_view text, long least, long most);

}  // namespace bayline
