#include "challenge/challenge_outcome.hpp"

#include "challenge/parking_manager.hpp"
#include "challenge/success.hpp"
#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::challenge {

std::optional<AttemptState> readAttempt(const Runtime& runtime) {
    // A manager disabled by a time-out still tells; one destroyed by the fourth obstacle hit
    // is gone, and the result screens' Success then stands for a failed attempt.
    // The layouts not in play keep their managers on inactive objects.
    for (const auto* manager : runtime.findObjectsOfType<ParkingManager>(true))
        if (manager->gameObject().activeInHierarchy())
            return AttemptState{manager->passed(), manager->attemptOver() && !manager->passed(), manager->CollisionCount};
    if (runtime.findObjectOfType<Success>() && runtime.findWithTag("Player")) return AttemptState{false, true, ParkingManager::kFailingHit};
    return std::nullopt;
}

namespace {

Value attemptOutcome(const Runtime& runtime) {
    const auto attempt = readAttempt(runtime);
    if (!attempt) return Value("none");
    if (attempt->passed) return Value("passed");
    if (attempt->failed) return Value("failed");
    if (runtime.time().timeScale == 0.0f) return Value("paused");
    return Value("playing");
}

}  // namespace

void installChallengeOutcome(Runtime& runtime) { addEndStateField(runtime, "challenge", attemptOutcome); }

}  // namespace bayline::challenge
