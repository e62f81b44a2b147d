#include "garage/back_key.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace bayline::garage {

void BackKey::update() {
    const auto* in = runtime().service<input::Input>();
    if (!in || !in->getKeyDown(input::Key::Escape)) return;
    for (const auto& dialog : closeFirst)
        if (GameObject* shown = dialog.get(); shown && shown->activeSelf()) {
            shown->setActive(false);
            return;
        }
    onBack.invoke();
}

}  // namespace bayline::garage
