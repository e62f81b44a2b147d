#pragma once
// `bayline --demo --challenge [--level N]`: the game plays parking challenge level N
// (1-based; the first without --level) by itself with the waypoint driver, at the keyboard,
// in the window or headless, prints passed or failed, the stars, the hits, the coins
// awarded and the time left, and quits. Like the level demo it plays on a data folder of
// its own unless --data-dir is given.
#include <functional>
#include <ostream>
#include <vector>

#include "platform/core/result.hpp"

namespace bayline {
class Runtime;
}
namespace bayline::app {
struct Options;
}

namespace bayline::challenge {

// The challenge scene's name in the build list.
inline constexpr const char* kChallengeScene = "Day_Car";

// Refused, with nothing changed, when --level names a challenge level the game does not have.
[[nodiscard]] Result<void> prepareChallengeDemo(app::Options& options, std::vector<std::function<void(Runtime&)>>& modules,
                                                std::ostream& out);

}  // namespace bayline::challenge
