#include "garage/chosen_car.hpp"

#include "challenge/vehicle_loader.hpp"
#include "garage/paint.hpp"
#include "garage/part_holders.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "vehicle/upgrade_loader.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::garage {

namespace {
void takeHandling(vehicle::VehicleController2017& to, const vehicle::VehicleController2017& from) {
    to.enginePower = from.enginePower;
    to.brakePower = from.brakePower;
    to.gearsPower = from.gearsPower;
    to.COM = from.COM;
    to.maxSteer = from.maxSteer;
    to.maxSpeed = from.maxSpeed;
    to.numberOfGears = from.numberOfGears;
    to.GearShiftDelay = from.GearShiftDelay;
    to.nextGearSpeed = from.nextGearSpeed;
}
}  // namespace

void ChosenCar::awake() {
    if (cars.empty()) return;
    const int chosen = challenge::VehicleLoader::carToSpawn(runtime().prefs(), cars.size());
    const auto& asset = cars[static_cast<std::size_t>(chosen)];
    if (!asset) return;
    // The template is built detached and never started: only its designer values are read.
    auto model = buildTemplate(runtime(), asset->document, asset->file);
    if (!model) {
        log::error("garage", "cannot read car {}: {}", chosen, model.error());
        return;
    }
    const GameObject& made = **model;
    auto* ownController = getComponent<vehicle::VehicleController2017>();
    const auto* madeController = made.getComponent<vehicle::VehicleController2017>();
    if (ownController && madeController) takeHandling(*ownController, *madeController);
    auto* ownLoader = getComponent<vehicle::UpgradeLoader>();
    const auto* madeLoader = made.getComponent<vehicle::UpgradeLoader>();
    if (ownLoader && madeLoader) {
        ownLoader->CarID = madeLoader->CarID;
        ownLoader->enginePower = madeLoader->enginePower;
        ownLoader->maxSpeed = madeLoader->maxSpeed;
        ownLoader->brakeUpgrade = madeLoader->brakeUpgrade;
    }
    // The fitted parts, paint and neon of the chosen car follow its number.
    for (PartHolder* holder : gameObject().getComponentsInChildren<PartHolder>(true))
        for (const PartHolder* madeHolder : made.getComponentsInChildren<PartHolder>(true))
            if (madeHolder->kind() == holder->kind()) {
                holder->carID = madeHolder->carID;
                holder->showFitted();
            }
    const auto* madePaint = made.getComponentInChildren<ColorLoader>(true);
    for (PaintLoader* loader : gameObject().getComponentsInChildren<PaintLoader>(true)) {
        if (madePaint) loader->CarID = madePaint->CarID;
        if (const auto colour = loader->storedColour()) loader->paint(*colour);
    }
}

std::vector<std::string> ChosenCar::checkLimits() const {
    if (cars.empty()) return {"cars needs at least one car template"};
    return {};
}

}  // namespace bayline::garage
