/*
 * Activates or deactivates whichever panel the caller passes, and ignores a null one.
 */
#include "menus/panel_switch.hpp"

#include "platform/core/game_object.hpp"

namespace bayline::menus {

void PanelSwitch::Show(GameObject* panel) {
    if (panel) panel->setActive(true);
}

void PanelSwitch::Hide(GameObject* panel) {
    if (panel) panel->setActive(false);
}

}  // namespace bayline::menus
