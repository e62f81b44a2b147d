#pragma once
// An axis-aligned rectangle: x, y its minimum corner, then its size.
#include <glm/glm.hpp>

namespace bayline::ui {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] glm::vec2 min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 size() const { return {width, height}; }
    [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border between two elements hits the upper one.
    [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace bayline::ui
