/*
 * Derives a canvas's scale and size from the screen and the reference resolution, computed afresh
 * on each call, so a resized screen needs no notification here.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::ui {

// With width ratio 1, height ratio 2 and a match of 0.5, the logs 0 and 1 blend to 0.5, giving a
// scale of about 1.41.
float canvasScale(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    if (match == 1.0f) return screen.y / reference.y;   // exact at the ends, so layouts come out whole
    if (match == 0.0f) return screen.x / reference.x;
    // Blending in log space treats halving and doubling alike.
    return std::exp2(std::lerp(std::log2(screen.x / reference.x), std::log2(screen.y / reference.y), match));
}

glm::vec2 Canvas::screenSize() const {
    if (const UiSystem* ui = runtime().service<UiSystem>()) return ui->screenSize();
    return referenceResolution;
}

float Canvas::scaleFactor() const { return canvasScale(screenSize(), referenceResolution, matchWidthOrHeight); }

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the object's own Canvas doesn't count, while one at any
    // depth above does.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace bayline::ui
