#pragma once
// Canvas: the root of a screen-space UI. Its content is laid out in canvas units and drawn
// over the whole screen.
//
// Scaling follows the reference resolution (1280x720). With matchWidthOrHeight at 1 (the
// default) the canvas matches the reference height: one canvas unit is screenHeight / 720
// screen pixels and the canvas is as wide as the screen's aspect makes it (1600 units on a
// 2400x1080 phone, 960 on 1024x768), so elements anchored to an edge keep to that edge and
// centred ones stay centred. At 0 it matches the width instead; between, the scale blends
// the two logarithmically.
//
// Canvases draw and take pointers in sortingOrder (higher over lower), then in hierarchy
// order. A Canvas under another canvas is part of that canvas: it takes its order and
// scaling, and disabling it hides its subtree.
#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace bayline::ui {

class Canvas final : public Component {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 1.0f;

    // The screen in pixels, as the UiSystem knows it (the reference resolution when the
    // runtime has no UiSystem).
    [[nodiscard]] glm::vec2 screenSize() const;
    // Screen pixels per canvas unit.
    [[nodiscard]] float scaleFactor() const;
    // The canvas in canvas units.
    [[nodiscard]] glm::vec2 size() const;
    // False for a canvas nested in another one.
    [[nodiscard]] bool isRootCanvas() const;
};

// Screen pixels per canvas unit for a screen and a reference resolution (see Canvas).
[[nodiscard]] float canvasScale(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

}  // namespace bayline::ui
