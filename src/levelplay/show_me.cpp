#include "levelplay/show_me.hpp"

#include <string>
#include <utility>
#include <vector>

#include "levelplay/level_index.hpp"
#include "levelplay/level_manager.hpp"
#include "levelplay/plan_in_play.hpp"
#include "platform/core/game_object.hpp"
#include "levelplay/planned_route.hpp"
#include "platform/core/console_commands.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "state/keys.hpp"

namespace bayline::levelplay {

Result<void> ShowMePilot::start(Runtime& runtime) {
    auto planned = planFromCar(runtime);
    if (!planned) return Error{planned.error()};
    if (!planned->plan.found) return Error{"no path: " + planned->plan.reason};
    if (driver_) driver_->releaseKeys();
    DriverSettings settings;
    settings.holdAtEnd = planned->level.holdsAtEnd;
    settings.replan = true;
    driver_ = std::make_unique<WaypointDriver>(runtime, legsOf(planned->plan, !planned->level.holdsAtEnd), settings,
                                               planned->level.watch);
    outcome_ = DriveOutcome::Driving;
    tookOver_ = false;
    if (const auto* input = runtime.service<input::Input>()) playerPressesAtStart_ = input->playerPresses();
    recordHelp(runtime, planned->level);
    return {};
}

void recordHelp(Runtime& runtime, const MapInPlay& level) {
    if (!level.helpKey.empty()) runtime.prefs().setInt(level.helpKey, state::kYes);
    if (auto* pilot = runtime.service<ShowMePilot>()) pilot->noteHelp();
}

// A level-play pass (the level manager shows its complete panel) in a run without help.
void ShowMePilot::watchUnaidedPass(Runtime& runtime) {
    if (passSeen_) return;
    const auto* manager = runtime.findObjectOfType<LevelManager>();
    const GameObject* panel = manager ? manager->levelComPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return;
    passSeen_ = true;
    if (!helped_) runtime.prefs().setInt(state::keys::parkedUnaided(storedLevelIndex(runtime)), state::kYes);
}

// Stepped once a frame after the frame's own work, so the keys it sets are read at the next
// input poll exactly as a player's would be.
void ShowMePilot::afterUpdate(Runtime& runtime) {
    watchUnaidedPass(runtime);
    if (!driver_) return;
    if (const auto* input = runtime.service<input::Input>(); input && input->playerPresses() != playerPressesAtStart_) {
        tookOver_ = true;   // the player's own press: the car is theirs again
        stopDriving();
        return;
    }
    driver_->step();
    if (driver_->outcome() == DriveOutcome::Driving) return;
    outcome_ = driver_->outcome();
    stopDriving();
}

void ShowMePilot::stopDriving() {
    if (driver_) driver_->releaseKeys();
    driver_.reset();
}

void ShowMePilot::sceneUnloading(Runtime&, Scene&) {
    stopDriving();
    helped_ = false;   // a restart is a new run
    passSeen_ = false;
}

void installShowMe(Runtime& runtime) {
    auto& pilot = runtime.addService(std::make_unique<ShowMePilot>());
    addConsoleCommand(runtime, "show-me", false, [&runtime, &pilot](const std::vector<std::string>&) -> Result<Value> {
        if (auto started = pilot.start(runtime); !started) return Error{started.error()};
        return Value();
    });
}

}  // namespace bayline::levelplay
