#include "menus/stored_choice_mark.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "state/stored_index.hpp"

namespace bayline::menus {

void StoredChoiceMark::onEnable() { refresh(); }

void StoredChoiceMark::update() { refresh(); }

void StoredChoiceMark::refresh() {
    // Compared with the raw value, so a bad stored index is reported once, not every frame.
    const int stored = runtime().prefs().getInt(key);
    if (shownFor_ == stored) return;
    shownFor_ = stored;
    const int chosen = state::clampStoredIndex(key, stored, marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) setActive(marks[i], static_cast<int>(i) == chosen);
}

}  // namespace bayline::menus
