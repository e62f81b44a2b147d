#pragma once
// The developer shortcuts of the garage utilities: H erases the whole saved state, E adds
// coins. They answer only while the device's developer setting is on (--developer), so a
// player pressing H in the garage loses nothing.
namespace bayline {
class Runtime;
}

namespace bayline::garage {

enum class DeveloperKey { None, EraseEverything, AddCoins };

// The developer key that went down this frame, or None (also whenever the setting is off).
[[nodiscard]] DeveloperKey developerKeyPressed(const Runtime& runtime);

}  // namespace bayline::garage
