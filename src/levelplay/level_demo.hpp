#pragma once
// `bayline --demo [--level N]`: the game plays the first level (or level N, 1-based) by
// itself with the waypoint driver, in the window or headless, prints what happened and quits.
//
// The demo plays on a data folder of its own (a fresh temporary one unless --data-dir is
// given), so a player's progress is neither used nor changed by it.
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

namespace bayline::levelplay {

inline constexpr int kDemoLevel = 0;   // level index played without --level

// Turns the options into a demo run: the level scene as the start scene, the demo's data
// folder, and a module that drives the level and reports to `out`. Refused, with nothing
// changed, when --level names a level the game does not have.
[[nodiscard]] Result<void> prepareDemo(app::Options& options, std::vector<std::function<void(Runtime&)>>& modules,
                                       std::ostream& out);

}  // namespace bayline::levelplay
