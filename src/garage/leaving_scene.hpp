#pragma once
// A car the garage browsed away from stays in the scene until the end of the frame; the
// pickers and panels look past it to the car now on display.
#include "platform/core/game_object.hpp"

namespace bayline::garage {

[[nodiscard]] inline bool leavingScene(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyed()) return true;
    return false;
}

}  // namespace bayline::garage
