/*
 * Finds the level being played and plans a drive from the car's present pose. Each flow registers
 * a reader in a runtime service, and the readers are asked in turn until one returns a map. That
 * map then supplies the obstacles, the goals still ahead and, through its watch, whether the level
 * is already decided. Planning picks one of three routes: a car alone, a car already towing, or a
 * car that must couple first.
 */
#include "levelplay/plan_in_play.hpp"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "levelplay/checkpoints.hpp"
#include "levelplay/level_index.hpp"
#include "levelplay/level_manager.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/towed_trailer.hpp"
#include "levelplay/towing_route.hpp"
#include "platform/core/console_commands.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/service.hpp"
#include "state/keys.hpp"
#include "vehicle/car_dimensions.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::levelplay {
namespace {

// Lives on the runtime as a service, created by the first registration, so the list of readers
// belongs to one runtime.
class MapsInPlay final : public Service {
public:
    std::vector<MapInPlayReader> readers;
};

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

// Gives nothing when the scene has no level manager or the map file fails to load. The map is
// loaded anew on each call, so a caller that asks every frame should keep the result.
std::optional<MapInPlay> levelManagersMap(Runtime& runtime) {
    if (!runtime.findObjectOfType<LevelManager>()) return std::nullopt;
    const int level = storedLevelIndex(runtime);
    auto map = loadLevelMap(runtime.assets().root() / "levels" / levelMapFileName(level));
    if (!map) return std::nullopt;
    // The empty watch sends levelDecided to the manager's panels, and false for holding at the end
    // lets the route roll on through the bay.
    return MapInPlay{std::move(map).value(), false, state::keys::showMeLevel(level), {}, state::keys::parkedUnaided(level)};
}

// The checkpoints of the route not yet driven through, in order, then the bay. On a trailer
// map the route's first marker is the trailer's hitch, which coupling passes.
std::vector<planner::Goal> goalsLeft(Runtime& runtime, const LevelMap& map) {
    std::vector<planner::Goal> goals = goalsOf(map);
    const auto* route = runtime.findObjectOfType<CheckpointManager>();
    const int hitchMarker = map.trailer ? 1 : 0;
    // With a trailer and two checkpoints, a current checkpoint of 2 means the hitch and one
    // checkpoint are passed, so one checkpoint and the bay remain. Before coupling the difference
    // is -1 and is clamped to 0. The upper limit is the checkpoint count, which keeps the bay in
    // the list.
    const int passed =
        route ? std::clamp(route->currentCheckpoint - hitchMarker, 0, static_cast<int>(map.checkpoints.size())) : 0;
    goals.erase(goals.begin(), goals.begin() + passed);
    return goals;
}

}  // namespace

// Registration order is priority: when two readers would both return a map, the one added first
// wins.
void addMapInPlay(Runtime& runtime, MapInPlayReader reader) {
    auto* maps = runtime.service<MapsInPlay>();
    if (!maps) maps = &runtime.addService(std::make_unique<MapsInPlay>());
    maps->readers.push_back(std::move(reader));
}

std::optional<MapInPlay> mapInPlay(Runtime& runtime) {
    if (const auto* maps = runtime.service<MapsInPlay>())
        for (const auto& read : maps->readers)
            if (auto map = read(runtime)) return map;
    return std::nullopt;
}

std::optional<planner::CarPose> carPoseInPlay(Runtime&) {
    const auto* car = vehicle::VehicleController2017::instance.get();
    if (!car) return std::nullopt;
    const Transform& t = car->transform();
    return planner::CarPose{ground(t.position()), headingOf(ground(t.forward()))};
}

// A flow with its own watch is judged by that alone, and a watch that returns no signals counts as
// undecided. Otherwise any one of three objects being active in the hierarchy decides it, so an
// object switched on under a hidden parent does not count.
bool levelDecided(Runtime& runtime) {
    const auto level = mapInPlay(runtime);
    if (level && level->watch) {
        const auto signals = level->watch(runtime);
        return signals && (signals->passed || signals->failed);
    }
    auto* manager = runtime.findObjectOfType<LevelManager>();
    if (!manager) return false;
    auto shows = [](const Ref<GameObject>& o) { return o.get() && o->activeInHierarchy(); };
    return shows(manager->levelComPanel) || shows(manager->levelFailPanel) || shows(manager->parkingBtn);
}

Result<PlanInPlay> planFromCar(Runtime& runtime) {
    auto level = mapInPlay(runtime);
    if (!level) return Error{"no level in play"};
    const auto car = carPoseInPlay(runtime);
    if (!car) return Error{"no car in play"};
    const auto began = std::chrono::steady_clock::now();
    // The planner's default car stays in place when the vehicle's dimensions cannot be measured.
    planner::PlannerSettings settings;
    if (const auto dimensions = vehicle::dimensionsOf(vehicle::VehicleController2017::instance->gameObject()))
        settings.car = plannedShapeOf(*dimensions);
    const auto& map = level->map;
    const auto& assets = runtime.assets().root();
    planner::Plan plan;
    // On a trailer map the choice depends on what is behind the car now. Once coupled, the
    // trailer's own heading goes into the plan, as it can differ from the car's; until then the
    // plan has to include the coupling.
    if (!map.trailer) {
        plan = planner::planPath(obstaclesOf(map, assets), *car, goalsLeft(runtime, map), settings);
    } else if (auto towed = towedTrailer(vehicle::VehicleController2017::instance->gameObject())) {
        plan = planTowing(map, assets, *car, headingOf(towed->forward), goalsLeft(runtime, map), settings.car);
    } else {
        plan = planCoupleAndTow(map, assets, *car, settings.car);
    }
    // The level is moved out here, and the map reference above points into it, so the map must not
    // be read after this line.
    PlanInPlay out{std::move(plan), std::move(*level), 0.0};
    out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return out;
}

void installPlanInPlay(Runtime& runtime) {
    addMapInPlay(runtime, levelManagersMap);
    // The command holds the runtime by reference. A search that finds no path is still a normal
    // answer, with found false and the reason filled in; only a missing level or car gives an
    // error.
    addConsoleCommand(runtime, "plan", true, [&runtime](const std::vector<std::string>&) -> Result<Value> {
        auto planned = planFromCar(runtime);
        if (!planned) return Error{planned.error()};
        const planner::Plan& plan = planned->plan;
        return Value(Value::Object{{"found", plan.found},
                                   {"length", plan.length},
                                   {"reversals", plan.reversals},
                                   {"ms", planned->ms},
                                   {"reason", plan.reason}});
    });
}

}  // namespace bayline::levelplay
