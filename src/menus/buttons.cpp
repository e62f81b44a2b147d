/*
 * On start it adds a click listener to the button on its own object, and a click then runs
 * Onclick, which hands one shared material to the listed renderers.
 */
#include "menus/buttons.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/value.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"

namespace bayline::menus {

void Buttons::start() {
    auto* button = gameObject().getComponent<ui::Button>();
    if (!button) return;
    Ref<Buttons> self;
    self.reset(this);
    button->onClick.listeners.push_back([self](const Value&) {
        // Looked up through the handle at click time, so the click does nothing once that gives
        // null.
        if (Buttons* swatch = self.get()) swatch->Onclick();
    });
}

void Buttons::Onclick() {
    for (const auto& target : PaintObject) {
        GameObject* object = target.get();
        auto* renderer = object ? object->getComponent<render::MeshRenderer>() : nullptr;
        if (renderer) renderer->setMaterial(Mat);
    }
}

}  // namespace bayline::menus
