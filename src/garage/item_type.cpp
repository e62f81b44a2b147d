/*
 * Maps part kinds to their numbers, words and saved-state keys. A new kind needs a case in all
 * three switches, or it falls through to an empty string.
 */
#include "garage/item_type.hpp"

#include "state/keys.hpp"

namespace bayline::garage {

namespace keys = state::keys;

std::optional<ItemType> itemTypeNumbered(int number) {
    // Spoiler serves as the upper bound, so it has to remain the last kind; a number outside the
    // range gives nullopt instead of an invalid enum value.
    if (number < 0 || number > static_cast<int>(ItemType::Spoiler)) return std::nullopt;
    return static_cast<ItemType>(number);
}

const char* itemWord(ItemType kind) {
    switch (kind) {
    case ItemType::Ring: return "Ring";
    case ItemType::Roof: return "Roof";
    case ItemType::Spoiler: return "Spoiler";
    }
    return "";
}

std::string ownedItemKey(ItemType kind, int car, int item) {
    switch (kind) {
    case ItemType::Ring: return keys::ring(car, item);
    case ItemType::Roof: return keys::roof(car, item);
    case ItemType::Spoiler: return keys::spoiler(car, item);
    }
    return {};
}

std::string fittedItemKey(ItemType kind, int car) {
    switch (kind) {
    case ItemType::Ring: return keys::ringId(car);
    case ItemType::Roof: return keys::roofId(car);
    case ItemType::Spoiler: return keys::spoilerId(car);
    }
    return {};
}

}  // namespace bayline::garage
