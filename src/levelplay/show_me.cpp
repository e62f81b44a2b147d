#include "levelplay/show_me.hpp"

#include <string>
#include <utility>
#include <vector>

#include "levelplay/plan_in_play.hpp"
#include "levelplay/planned_route.hpp"
#include "platform/core/console_commands.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::levelplay {

Result<void> ShowMePilot::start(Runtime& runtime) {
    auto planned = planFromCar(runtime);
    if (!planned) return Error{planned.error()};
    if (!planned->plan.found) return Error{"no path: " + planned->plan.reason};
    if (driver_) driver_->releaseKeys();
    DriverSettings settings;
    settings.holdAtEnd = planned->level.holdsAtEnd;
    driver_ = std::make_unique<WaypointDriver>(runtime, legsOf(planned->plan, !planned->level.holdsAtEnd), settings,
                                               planned->level.watch);
    outcome_ = DriveOutcome::Driving;
    if (!planned->level.helpKey.empty()) runtime.prefs().setInt(planned->level.helpKey, state::kYes);
    return {};
}

// Stepped once a frame after the frame's own work, so the keys it sets are read at the next
// input poll exactly as a player's would be.
void ShowMePilot::afterUpdate(Runtime&) {
    if (!driver_) return;
    driver_->step();
    if (driver_->outcome() == DriveOutcome::Driving) return;
    outcome_ = driver_->outcome();
    driver_->releaseKeys();
    driver_.reset();
}

void ShowMePilot::sceneUnloading(Runtime&, Scene&) {
    if (driver_) driver_->releaseKeys();
    driver_.reset();
}

void installShowMe(Runtime& runtime) {
    auto& pilot = runtime.addService(std::make_unique<ShowMePilot>());
    addConsoleCommand(runtime, "show-me", false, [&runtime, &pilot](const std::vector<std::string>&) -> Result<Value> {
        if (auto started = pilot.start(runtime); !started) return Error{started.error()};
        return Value();
    });
}

}  // namespace bayline::levelplay
