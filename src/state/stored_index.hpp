#pragma once
// Stored indices pick entries of designer-set lists (levels, colours, cars, upgrade steps).
// An older or edited save can hold any number, so every reader passes the stored value
// through here instead of indexing with it directly.
#include <cstddef>
#include <string_view>

namespace bayline {
class PrefStore;
}

namespace bayline::state {

// `stored` when 0 <= stored < count; otherwise the nearest valid index (0 when the list is
// empty), with a warning naming the key, the stored value, the list size and the index used.
[[nodiscard]] int clampStoredIndex(std::string_view key, int stored, std::size_t count);

// Reads `key` as an int (0 when never written) and clamps it as above.
[[nodiscard]] int readStoredIndex(const PrefStore& store, std::string_view key, std::size_t count);

}  // namespace bayline::state
