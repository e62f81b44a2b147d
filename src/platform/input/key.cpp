#include "platform/input/key.hpp"

#include "platform/input/gamepad.hpp"

namespace bayline::input {

std::optional<Key> keyFromName(std::string_view name) { return fromName(kKeyNames, name); }

std::string_view keyName(Key key) { return nameOf(kKeyNames, key); }

namespace {
// Names are looked up by enum value, so each table must stay in enum order.
template <typename E, std::size_t N>
constexpr bool inEnumOrder(const std::array<std::pair<E, std::string_view>, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].first) != i) return false;
    return true;
}
static_assert(inEnumOrder(kKeyNames), "kKeyNames must list the keys in enum order");
static_assert(inEnumOrder(kGamepadButtonNames), "kGamepadButtonNames must follow the enum order");
static_assert(inEnumOrder(kGamepadAxisNames), "kGamepadAxisNames must follow the enum order");
}  // namespace

}  // namespace bayline::input
