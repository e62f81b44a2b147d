#include "levelplay/show_me.hpp"

#include <string>
#include <utility>
#include <vector>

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

// A pass in a run without help, in whichever flow is in play.
void ShowMePilot::watchUnaidedPass(Runtime& runtime) {
    if (passSeen_) return;
    if (!level_) level_ = mapInPlay(runtime);   // read once: it loads the level's map
    if (!level_ || !levelPassed(runtime)) return;
    passSeen_ = true;
    if (!helped_ && !level_->unaidedKey.empty()) runtime.prefs().setInt(level_->unaidedKey, state::kYes);
}

// The flow's own watch, or the level manager's complete panel where the flow has none.
bool ShowMePilot::levelPassed(Runtime& runtime) const {
    if (level_->watch) {
        const auto signals = level_->watch(runtime);
        return signals && signals->passed;
    }
    const auto* manager = runtime.findObjectOfType<LevelManager>();
    const GameObject* panel = manager ? manager->levelComPanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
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
    level_.reset();
}

void installShowMe(Runtime& runtime) {
    auto& pilot = runtime.addService(std::make_unique<ShowMePilot>());
    addConsoleCommand(runtime, "show-me", false, [&runtime, &pilot](const std::vector<std::string>&) -> Result<Value> {
        if (auto started = pilot.start(runtime); !started) return Error{started.error()};
        return Value();
    });
}

}  // namespace bayline::levelplay
