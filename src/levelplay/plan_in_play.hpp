#pragma once
// Planning in the running game: each level flow says which map is in play (the level
// manager's level, the challenge's level), and a plan starts from where the car stands now,
// through the checkpoints still to drive, into the bay.
//
// The console's `plan` answers {"found": true|false, "length": metres, "reversals": n,
// "ms": time, "reason": text} for a plan from the car's current pose.
#include <functional>
#include <optional>
#include <string>

#include "levelplay/level_map.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "planner/plan.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::levelplay {

struct MapInPlay {
    LevelMap map;
    bool holdsAtEnd = false;   // the flow judges a car held still in the bay (the challenge)
    std::string helpKey;       // the saved-state key that records "Show me" in this level
    LevelWatch watch;          // how a driver reads the flow's outcome (the level manager's when empty)
    std::string unaidedKey;    // the saved-state key that records a pass without "Show me"
};
// The map of a flow's level while that flow is in play; nothing otherwise.
using MapInPlayReader = std::function<std::optional<MapInPlay>(Runtime&)>;
void addMapInPlay(Runtime& runtime, MapInPlayReader reader);

[[nodiscard]] std::optional<MapInPlay> mapInPlay(Runtime& runtime);
// The car's centre and heading on the ground, if a car is in play.
[[nodiscard]] std::optional<planner::CarPose> carPoseInPlay(Runtime& runtime);

struct PlanInPlay {
    planner::Plan plan;
    MapInPlay level;
    double ms = 0.0;   // planning time
};
// The level in play is decided (passed or failed), or the car is in the bay with the park
// button showing: the time for hints is over.
[[nodiscard]] bool levelDecided(Runtime& runtime);

// A plan from the car as it stands; an error when no level or no car is in play.
[[nodiscard]] Result<PlanInPlay> planFromCar(Runtime& runtime);

// The level manager's map reader and the console's `plan`.
void installPlanInPlay(Runtime& runtime);

}  // namespace bayline::levelplay
