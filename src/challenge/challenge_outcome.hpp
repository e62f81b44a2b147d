#pragma once
// How a challenge attempt ended, as a run's end state reports it:
//   "challenge": "passed", "failed" (by time or by obstacles), "paused" (time scale 0),
//                "playing", or "none" outside a challenge scene
#include <optional>

namespace bayline {
class Runtime;
}

namespace bayline::challenge {

struct AttemptState {
    bool passed = false;
    bool failed = false;
    int hits = 0;
};

// The attempt in play, or nothing outside a challenge scene.
[[nodiscard]] std::optional<AttemptState> readAttempt(const Runtime& runtime);

void installChallengeOutcome(Runtime& runtime);

}  // namespace bayline::challenge
