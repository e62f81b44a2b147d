/*
 * Whenever it is enabled it compares the level manager's current level with the last layout and
 * switches its own object off from there on; without a manager or layouts nothing changes.
 */
#include "menus/hide_on_last_level.hpp"

#include "levelplay/level_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::menus {

void HideOnLastLevel::onEnable() {
    const auto* manager = runtime().findObjectOfType<levelplay::LevelManager>();
    if (!manager || manager->Levels.empty()) return;
    const int last = static_cast<int>(manager->Levels.size()) - 1;
    if (manager->Currentlevel >= last) gameObject().setActive(false);
}

}  // namespace bayline::menus
