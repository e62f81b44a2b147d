/*
 * Turns the level's own car into the chosen one in a single pass as it awakes. awake picks an
 * index into cars, builds that template, then copies from it the controller's handling, the child
 * parts through takeShape, the body's mass and the upgrade loader's values. A component copy is
 * skipped when either car lacks that component, so the level's car keeps its own settings there.
 * The level's objects are altered in place, not replaced, so references to them still point at the
 * same parts.
 */
#include "garage/chosen_car.hpp"

#include <vector>

#include "challenge/vehicle_loader.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "vehicle/upgrade_loader.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::garage {

namespace {
// Copies tuning values only; whatever else the controller holds stays as the level set it.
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
// Gives each part of `to` the place, size, model, materials and wheel of the same-named part
// of `from` (the chosen car's template), and moves over the parts only that car has (a van's
// windows), so the level's car takes that car's body and measures.
void takeShape(GameObject& to, GameObject& from) {
    // Parts without a namesake are only collected during the loop, because reparenting them there
    // would change the child list being walked.
    std::vector<GameObject*> own;
    for (const auto& fromChild : from.children()) {
        GameObject* toChild = to.findChild(fromChild->name);
        if (!toChild) {
            own.push_back(fromChild.get());
            continue;
        }
        Transform& t = toChild->transform();
        const Transform& f = fromChild->transform();
        t.localPosition = f.localPosition;
        t.localRotation = f.localRotation;
        t.localScale = f.localScale;
        // A part whose renderer is disabled on the chosen car is disabled here too.
        auto* toRenderer = toChild->getComponent<render::MeshRenderer>();
        const auto* fromRenderer = fromChild->getComponent<render::MeshRenderer>();
        if (toRenderer && fromRenderer) {
            toRenderer->mesh = fromRenderer->mesh;
            toRenderer->setEnabled(fromRenderer->enabled());
            if (toRenderer->sharedMaterials() != fromRenderer->sharedMaterials())
                toRenderer->setSharedMaterials(fromRenderer->sharedMaterials());
        }
        const auto toBoxes = toChild->getComponents<physics::BoxCollider>();
        const auto fromBoxes = fromChild->getComponents<physics::BoxCollider>();
        // Boxes pair up by position in the two lists: with three here and two on the template, the
        // first two are changed and the third keeps its size.
        for (std::size_t i = 0; i < toBoxes.size() && i < fromBoxes.size(); ++i) {
            toBoxes[i]->center = fromBoxes[i]->center;
            toBoxes[i]->size = fromBoxes[i]->size;
        }
        auto* toWheel = toChild->getComponent<physics::WheelCollider>();
        const auto* fromWheel = fromChild->getComponent<physics::WheelCollider>();
        if (toWheel && fromWheel) {
            toWheel->radius = fromWheel->radius;
            toWheel->suspensionSpring = fromWheel->suspensionSpring;
        }
        // Only matched parts are walked further; a part moved over whole brings its own children
        // along.
        takeShape(*toChild, *fromChild);
    }
    for (GameObject* part : own) part->setParent(&to, false);
}

}  // namespace

void ChosenCar::awake() {
    if (cars.empty()) return;
    // The result indexes cars directly, so it has to lie between 0 and cars.size() - 1; the empty
    // list has already returned.
    const int chosen = challenge::VehicleLoader::carToSpawn(runtime().prefs(), cars.size());
    const auto& asset = cars[static_cast<std::size_t>(chosen)];
    if (!asset) return;
    // The template is built detached and never started: only its designer values are read.
    auto model = buildTemplate(runtime(), asset->document, asset->file);
    // On failure nothing has been copied yet, so the level's car stays as it was built.
    if (!model) {
        log::error("garage", "cannot read car {}: {}", chosen, model.error());
        return;
    }
    GameObject& made = **model;
    auto* ownController = getComponent<vehicle::VehicleController2017>();
    const auto* madeController = made.getComponent<vehicle::VehicleController2017>();
    if (ownController && madeController) takeHandling(*ownController, *madeController);
    // takeShape touches children only, so the car's root keeps its place in the level.
    takeShape(gameObject(), made);
    auto* ownBody = getComponent<physics::Rigidbody>();
    const auto* madeBody = made.getComponent<physics::Rigidbody>();
    if (ownBody && madeBody) ownBody->mass = madeBody->mass;
    auto* ownLoader = getComponent<vehicle::UpgradeLoader>();
    const auto* madeLoader = made.getComponent<vehicle::UpgradeLoader>();
    if (ownLoader && madeLoader) {
        ownLoader->CarID = madeLoader->CarID;
        ownLoader->enginePower = madeLoader->enginePower;
        ownLoader->maxSpeed = madeLoader->maxSpeed;
        ownLoader->brakeUpgrade = madeLoader->brakeUpgrade;
    }
}

std::vector<std::string> ChosenCar::checkLimits() const {
    if (cars.empty()) return {"cars needs at least one car template"};
    return {};
}

}  // namespace bayline::garage
