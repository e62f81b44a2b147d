/*
 * Reads the stored level index against the level manager's layout count; a manager with an empty
 * list is treated like none, as no index could fit.
 */
#include "levelplay/level_index.hpp"

#include "levelplay/level_manager.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::levelplay {

int storedLevelIndex(Runtime& runtime) {
    const auto* manager = runtime.findObjectOfType<LevelManager>(true);
    if (!manager || manager->Levels.empty()) return runtime.prefs().getInt(state::keys::CurrentLevel);
    return state::readStoredIndex(runtime.prefs(), state::keys::CurrentLevel, manager->Levels.size());
}

}  // namespace bayline::levelplay
