/*
 * Reads two stored flags at start and swaps the main panel for the level list or the pause panel;
 * with neither flag on, the panels stay as the scene set them.
 */
#include "menus/on_call_check.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::menus {
void onCallCheck::start() {
    PrefStore& prefs = runtime().prefs();
    if (prefs.getInt(state::keys::ToLevelSelection) == state::kOn) {
        setActive(MainPanel, false);
        setActive(LevelSelection, true);
        prefs.setInt(state::keys::ToLevelSelection, state::kOff);
        return;   // "Restart" waits for the next time the menu opens
    }
    if (prefs.getInt(state::keys::Restart) == state::kOn) {
        setActive(MainPanel, false);
        setActive(PausePanel, true);
        prefs.setInt(state::keys::Restart, state::kOff);
    }
}

}  // namespace bayline::menus
