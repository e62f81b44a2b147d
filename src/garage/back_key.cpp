/*
 * Polls for escape each frame and lets one thing answer a press: the first closeFirst entry that
 * still exists and is active, else onBack.
 */
#include "garage/back_key.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace bayline::garage {

void BackKey::update() {
    const auto* in = runtime().service<input::Input>();
    if (!in || !in->getKeyDown(input::Key::Escape)) return;
    for (std::size_t i = 0; i < closeFirst.size(); ++i) {
        GameObject* shown = closeFirst[i].get();
        if (!shown || !shown->activeSelf()) continue;
        if (i < closeWith.size() && !closeWith[i].calls.empty())
            closeWith[i].invoke();
        else
            shown->setActive(false);
        // One press closes one object, so stacked dialogs close in list order.
        return;
    }
    onBack.invoke();
}

}  // namespace bayline::garage
