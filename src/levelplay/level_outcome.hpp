#pragma once
// How the level ended, as a run's end state reports it:
//   "level": "passed", "failed" or "paused" by the panel the active level manager shows
//            (in that order), "playing" when it shows none, "none" with no level manager in play
namespace bayline {
class Runtime;
}

namespace bayline::levelplay {

void installLevelOutcome(Runtime& runtime);

}  // namespace bayline::levelplay
