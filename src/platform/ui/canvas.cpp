#include "platform/ui/canvas.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::ui {

glm::vec2 Canvas::screenSize() const {
    if (const UiSystem* ui = runtime().service<UiSystem>()) return ui->screenSize();
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    return referenceResolution.y > 0.0f && screen.y > 0.0f ? screen.y / referenceResolution.y : 1.0f;
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace bayline::ui
