/*
 * A plain RGBA value with a few ready-made colours; a default-constructed one is opaque black,
 * equal to black(), while clear() has alpha 0.
 */
#pragma once
// Linear RGBA colour, components 0..1.
namespace bayline {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace bayline
