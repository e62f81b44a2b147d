#pragma once
// The three kinds of body part the garage sells, and the saved-state keys of each: owned
// (car number, word, item number: "2Ring5") and fitted (car number, word, "ID": "2RingID").
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/field_declarations.hpp"

namespace bayline::garage {

enum class ItemType { Ring = 0, Roof = 1, Spoiler = 2 };

// The kind with that number; nothing for a number outside 0 to 2.
[[nodiscard]] std::optional<ItemType> itemTypeNumbered(int number);

// "Ring", "Roof" or "Spoiler": the word of the kind's keys.
[[nodiscard]] const char* itemWord(ItemType kind);
[[nodiscard]] std::string ownedItemKey(ItemType kind, int car, int item);
[[nodiscard]] std::string fittedItemKey(ItemType kind, int car);

}  // namespace bayline::garage

namespace bayline {
template <>
struct EnumNames<garage::ItemType> {
    static constexpr std::array<std::pair<garage::ItemType, const char*>, 3> entries{{
        {garage::ItemType::Ring, "Ring"}, {garage::ItemType::Roof, "Roof"}, {garage::ItemType::Spoiler, "Spoiler"},
    }};
};
}  // namespace bayline
