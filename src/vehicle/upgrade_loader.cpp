/*
 * Turns a car's stored upgrade levels into tuning values once, at start, and writes them into the
 * controller on the same object. The scene name is tested first, so a show scene leaves the
 * controller untouched. The lookup indexes the tables directly and relies on them being filled,
 * which is the rule checkLimits reports on.
 */
#include "vehicle/upgrade_loader.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {

namespace keys = state::keys;

namespace {
constexpr std::size_t kLevels = 11;
}

void UpgradeLoader::start() {
    const Scene* scene = runtime().activeScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name.find("Garage") != std::string::npos || name.find("Menu") != std::string::npos) return;
    car.reset(getComponent<VehicleController2017>());
    VehicleController2017* controller = car.get();
    if (!controller) return;
    const PrefStore& prefs = runtime().prefs();
    // The bound is the length of the table being read, not kLevels, so tables of different lengths
    // each resolve a level within their own range.
    auto value = [&](const std::vector<float>& table, const std::string& key) {
        return table[static_cast<std::size_t>(state::readStoredIndex(prefs, key, table.size()))];
    };
    controller->enginePower = value(enginePower, keys::engine(CarID));
    controller->maxSpeed = value(maxSpeed, keys::speed(CarID));
    controller->brakePower = value(brakeUpgrade, keys::brake(CarID));
}

std::vector<std::string> UpgradeLoader::checkLimits() const {
    std::vector<std::string> problems;
    if (CarID < 0) problems.push_back("CarID must be a car number (0 or more)");
    const std::pair<const char*, const std::vector<float>*> tables[] = {
        {"enginePower", &enginePower}, {"maxSpeed", &maxSpeed}, {"brakeUpgrade", &brakeUpgrade}};
    // Only short tables are reported: 10 entries are a problem, while 12 pass.
    for (const auto& [name, table] : tables)
        if (table->size() < kLevels)
            problems.push_back(std::string(name) + " needs a value for each upgrade level 0 to 10 (" +
                               std::to_string(kLevels) + "), it has " + std::to_string(table->size()));
    return problems;
}

}  // namespace bayline::vehicle
