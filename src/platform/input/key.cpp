#include "platform/input/key.hpp"

namespace bayline::input {

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& [key, keyText] : kKeyNames)
        if (keyText == name) return key;
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? kKeyNames[index].second : std::string_view("?");
}

namespace {
// keyName indexes the table by enum value, so the table must stay in enum order.
constexpr bool tableInEnumOrder() {
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (static_cast<std::size_t>(kKeyNames[i].first) != i) return false;
    return true;
}
static_assert(tableInEnumOrder(), "kKeyNames must list the keys in enum order");
}  // namespace

}  // namespace bayline::input
