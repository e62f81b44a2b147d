#include "state/stored_index.hpp"

#include "platform/core/log.hpp"
#include "platform/core/prefs.hpp"

namespace bayline::state {

int clampStoredIndex(std::string_view key, int stored, std::size_t count) {
    if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
    // Negative values go to the first entry, too-large ones to the last; a list longer than
    // int can index never occurs, but the comparison above stays exact for it anyway.
    const int used = (stored < 0 || count == 0) ? 0 : static_cast<int>(count - 1);
    log::warn("state", "stored {} = {} is outside the list of {} entries; using {}", key, stored, count, used);
    return used;
}

int readStoredIndex(const PrefStore& store, std::string_view key, std::size_t count) {
    return clampStoredIndex(key, store.getInt(key), count);
}

}  // namespace bayline::state
