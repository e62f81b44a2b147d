#pragma once
// Runs the game in a window: the start scene (--scene, else the menu) until the window
// closes or the game quits.
//
//  --screenshot FILE [--frames N]  writes a PNG of frame N (default 60) and exits
//  --script FILE                   console commands drive the window as they drive a
//                                  headless run, plus `screenshot FILE`
//  --record FILE                   writes the run down with the deltas it measured, for
//                                  --replay (record_replay.hpp)
// Under --script or --screenshot every frame lasts the fixed 1/60 s, so a windowed run
// repeats exactly; otherwise frames take the time they measure. Scripted runs ignore the
// keyboard, mouse and touches of the person at the window.
//
// In the browser the page owns the thread: runWindowed starts the game on the page's
// canvas and returns 0 at once, and the browser runs each frame from then on; --script -
// means the page's console function (window_runner_web.cpp).
#include <vector>

#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"

namespace bayline::app {

// Returns the process exit status: 0, 2 when a console command failed, 1 when the window,
// the GL context or the game cannot start, or the screenshot cannot be written.
int runWindowed(const Options& options, const std::vector<ModuleInstaller>& modules);

}  // namespace bayline::app
