#include "menus/level_loader.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::menus {

void LevelLoader::start() {
    for (const auto& layout : Levels)
        setActive(layout, false);
    if (Levels.empty()) return;
    // After the last challenge level the stored index points one past the end.
    const int level = state::readStoredIndex(runtime().prefs(), state::keys::LevelId, Levels.size());
    setActive(Levels[static_cast<std::size_t>(level)], true);
}

}  // namespace bayline::menus
