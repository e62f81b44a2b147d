#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right). The
// element's size is the anchors' span of the parent plus sizeDelta; its pivot (a fraction
// of its own size) lies at anchoredPosition from the anchor point (the anchors' corners
// blended by the pivot). Units are canvas units (see Canvas).
//
// The object's Transform adds rotation about the screen normal (its local z rotation,
// positive turning anticlockwise) and its local x/y scale, both about the pivot; its local
// position is not used. An object without a RectTransform between a canvas and an element
// passes its parent's rectangle through unchanged. The canvas object's own rectangle is
// always the whole canvas.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/rect.hpp"

namespace bayline::ui {

class Canvas;

// An element's rectangle and how it maps to the screen.
struct RectLayout {
    glm::mat3 screenFromLocal{1.0f};   // 2D affine: element space -> screen pixels
    Rect localRect;                    // in element space: the pivot is the origin
    Canvas* canvas = nullptr;          // the root canvas; nullptr when under none
    float scale = 1.0f;                // screen pixels per canvas unit
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Computed on each call from the current hierarchy and screen size, so a resize or a
    // moved parent shows at once.
    [[nodiscard]] RectLayout layout() const;
    // The rectangle in element space (origin at the pivot), canvas units.
    [[nodiscard]] Rect rect() const { return layout().localRect; }
    // Screen pixels, origin bottom left: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<glm::vec2, 4> worldCorners() const;
    // Axis-aligned bounds of the corners, in screen pixels and in root-canvas units.
    [[nodiscard]] Rect screenRect() const;
    [[nodiscard]] Rect canvasRect() const;
    [[nodiscard]] glm::vec2 screenCentre() const;
    // A screen point in element space; nullopt when the element is scaled to nothing.
    [[nodiscard]] std::optional<glm::vec2> screenToLocal(glm::vec2 screenPoint) const;
    [[nodiscard]] bool containsScreenPoint(glm::vec2 screenPoint) const;
};

// The layout of any object: its own RectTransform's, the whole canvas for a root canvas
// object, its parent's for an object without a RectTransform, or a 1280x720 reference
// canvas at scale 1 (with canvas nullptr) for an object under no canvas.
[[nodiscard]] RectLayout layoutOf(const GameObject& object);
// A screen point in a layout's element space; nullopt when it is scaled to nothing.
[[nodiscard]] std::optional<glm::vec2> toLocal(const RectLayout& layout, glm::vec2 screenPoint);
[[nodiscard]] bool contains(const RectLayout& layout, glm::vec2 screenPoint);

}  // namespace bayline::ui
