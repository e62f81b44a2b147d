#pragma once
// The show / hide / toggle operations that several garage panels bind to their buttons.
// An empty target does nothing.
#include "platform/core/game_object.hpp"

namespace bayline::garage {

inline void showObject(GameObject* target) {
    if (target) target->setActive(true);
}
inline void hideObject(GameObject* target) {
    if (target) target->setActive(false);
}
inline void toggleObject(GameObject* target) {
    if (target) target->setActive(!target->activeSelf());
}

}  // namespace bayline::garage
