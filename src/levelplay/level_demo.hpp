#pragma once
// `bayline --demo`: the game plays a level by itself with the waypoint driver, in the
// window or headless, prints what happened and quits.
//
// The demo plays on a data folder of its own (a fresh temporary one unless --data-dir is
// given), so a player's progress is neither used nor changed by it.
#include <functional>
#include <ostream>
#include <vector>

namespace bayline {
class Runtime;
}

namespace bayline::app {
struct Options;
}

namespace bayline::levelplay {

inline constexpr int kDemoLevel = 0;

// Turns the options into a demo run: the level scene as the start scene, the demo's data
// folder, and a module that drives the level and reports to `out`.
void prepareDemo(app::Options& options, std::vector<std::function<void(Runtime&)>>& modules, std::ostream& out);

}  // namespace bayline::levelplay
