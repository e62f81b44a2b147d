/*
 * Menu callbacks that store the chosen steering method in the preferences, exactly as the id is
 * given, and hide an object.
 */
#include "vehicle/controll_selection.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::vehicle {

void ControllSelection::SelectControl(int id) { runtime().prefs().setInt(state::keys::ControlType, id); }

void ControllSelection::SetFalse(GameObject* target) {
    if (target) target->setActive(false);
}

}  // namespace bayline::vehicle
