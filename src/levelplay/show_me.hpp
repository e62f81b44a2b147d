#pragma once
// "Show me": the car parks itself from wherever it stands. The parking planner plans from
// the car's current pose in the level in play (level play or the challenge), and the
// waypoint driver drives that plan through the player's own controls (held keys, or the
// on-screen controls), as in the solution runs, until the level takes the car or the
// drive cannot go on, or until the player presses any key, button or the screen (a press
// of the player's own, not one the drive makes), which hands the car back at once. Using
// it is recorded under the level's key (MapInPlay::helpKey).
//
// The console's `show-me` starts it; it answers an error with the reason when no level is
// in play or no path leads from where the car stands.
#include <cstdint>
#include <memory>
#include <optional>

#include "levelplay/plan_in_play.hpp"

#include "levelplay/waypoint_driver.hpp"
#include "platform/core/result.hpp"
#include "platform/core/service.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::levelplay {

class ShowMePilot final : public Service {
public:
    // Plans from the car and starts driving; refused with the reason when it cannot.
    Result<void> start(Runtime& runtime);
    [[nodiscard]] bool driving() const { return driver_ != nullptr; }
    // The last drive's end (Driving while one runs or none ran, or the player took over).
    [[nodiscard]] DriveOutcome lastOutcome() const { return outcome_; }
    [[nodiscard]] bool playerTookOver() const { return tookOver_; }

    void afterUpdate(Runtime& runtime) override;
    void sceneUnloading(Runtime& runtime, Scene& scene) override;

    // This level run had help; its pass does not count as parked without help.
    void noteHelp() { helped_ = true; }

private:
    void watchUnaidedPass(Runtime& runtime);
    [[nodiscard]] bool levelPassed(Runtime& runtime) const;
    void stopDriving();

    std::unique_ptr<WaypointDriver> driver_;
    bool helped_ = false;
    bool passSeen_ = false;
    std::optional<MapInPlay> level_;   // the level in play, read once it is there
    bool tookOver_ = false;
    std::uint64_t playerPressesAtStart_ = 0;
    DriveOutcome outcome_ = DriveOutcome::Driving;
};

// Notes that the player was shown the way in this level: its help key, and this run no
// longer counts as parked without help.
void recordHelp(Runtime& runtime, const MapInPlay& level);

// The pilot as a service of the runtime, the console's `show-me`, and the record of
// levels parked without help (MapInPlay::unaidedKey: level play's and the challenge's).
void installShowMe(Runtime& runtime);

}  // namespace bayline::levelplay
