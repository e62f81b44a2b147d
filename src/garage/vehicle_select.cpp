/*
 * Shows the car numbered ID and keeps the stored car number in step with it. start settles ID
 * first, because spawning, ownership and price all go by it; after that NextCar and PrevCar go
 * through browseTo, which stores the number, removes the old model and shows the new one. Buying
 * changes ownership and the balance but leaves the model alone, and both scene changes share
 * loadBehindOverlay.
 */
#include "garage/vehicle_select.hpp"

#include "garage/t_money.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::garage {

namespace keys = state::keys;

namespace {
constexpr int kRefusalSound = 1;
constexpr int kPurchaseSound = 0;
}  // namespace

int VehicleSelect::storedCar(const PrefStore& prefs, std::size_t count) {
    return state::readStoredIndex(prefs, keys::CarId, count);
}

void VehicleSelect::start() {
    PrefStore& prefs = runtime().prefs();
    tMoney.reset(runtime().findObjectOfType<T_Money>());
    // A store without the first-run mark gets car 0 for free, so there is a car to select. Erasing
    // the store removes the mark too, and the next start gives the car again.
    if (prefs.getInt(keys::FirstRun) != state::kYes) {
        prefs.setInt(keys::carOwned(0), state::kYes);
        prefs.setInt(keys::FirstRun, state::kYes);
    }
    ID = storedCar(prefs, vehicles.size());
    // A stored car outside the list is replaced by the one shown, so every garage part that
    // reads "CarID" (the upgrades) works on the car the player sees.
    if (prefs.getInt(keys::CarId) != ID) prefs.setInt(keys::CarId, ID);
    spawnCar();
    if (T_Money* wallet = tMoney.get()) wallet->UpdateDisplay();
    showLockAndPrice();
}

bool VehicleSelect::owned() const { return runtime().prefs().getInt(keys::carOwned(ID)) == state::kYes; }

// With five cars, ID 4 passes 4 again, so at the end of the list the same car is spawned anew. The
// cast keeps an empty list from wrapping: 0 - 1 is -1, not a huge unsigned value.
void VehicleSelect::NextCar() { browseTo(ID < static_cast<int>(vehicles.size()) - 1 ? ID + 1 : ID); }

void VehicleSelect::PrevCar() { browseTo(ID > 0 ? ID - 1 : ID); }

// The number is stored and then read back through storedCar, which holds ID within the list. The
// old model is destroyed before spawnCar runs, while shown_ still refers to it.
void VehicleSelect::browseTo(int next) {
    PrefStore& prefs = runtime().prefs();
    prefs.setInt(keys::CarId, next);
    if (GameObject* car = shown_.get()) runtime().destroy(*car);
    ID = storedCar(prefs, vehicles.size());
    showCar();
}

void VehicleSelect::showCar() {
    spawnCar();
    showLockAndPrice();
}

void VehicleSelect::spawnCar() {
    // An empty list has no element to index, so emptiness is tested before the entry is read; a
    // null entry spawns nothing.
    if (vehicles.empty() || !vehicles[static_cast<std::size_t>(ID)]) return;
    GameObject* stand = point.get();
    auto spawned = runtime().instantiate(vehicles[static_cast<std::size_t>(ID)]->name, stand);
    if (!spawned) {
        log::error("garage", "cannot show car {}: {}", ID, spawned.error());
        return;
    }
    GameObject* car = *spawned;
    // Showroom finds the car by this tag when it aims the orbit camera.
    car->tag = "Player";
    // A display model stands still on its stand (and turns with it) instead of rolling off.
    if (auto* body = car->getComponent<physics::Rigidbody>()) body->isKinematic = true;
    // A zero offset and the identity rotation (w comes first) line the model up with its parent,
    // the stand.
    car->transform().localPosition = glm::vec3(0.0f);
    car->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    shown_.reset(car);
}

void VehicleSelect::showLockAndPrice() {
    // A car number beyond the price list shows an empty price, and BuyCar does nothing for that
    // same car.
    if (ui::Text* price = vehiclePriceText.get())
        price->text = static_cast<std::size_t>(ID) < Values.size() ? std::to_string(Values[static_cast<std::size_t>(ID)]) + " $" : "";
    const bool mine = owned();
    setActive(Lock, !mine);
    setActive(Buy, !mine);
}

void VehicleSelect::SelectCar() {
    if (!owned()) return;
    runtime().prefs().setInt(keys::CarId, ID);
    loadBehindOverlay(levelName);
}

void VehicleSelect::BuyCar() {
    if (owned() || static_cast<std::size_t>(ID) >= Values.size()) return;
    const int price = Values[static_cast<std::size_t>(ID)];
    T_Money* wallet = tMoney.get();
    // A price equal to the balance passes: 5000 coins buy a car at 5000 and leave 0.
    // UpgradeSystem::buyStep is stricter and refuses an equal balance.
    if (!wallet || price > wallet->totalMoney) {
        setActive(Shop, true);
        if (wallet) wallet->PlayAudio(kRefusalSound);
        return;
    }
    runtime().prefs().setInt(keys::carOwned(ID), state::kYes);
    wallet->SetMoney(-price);
    setActive(Lock, false);
    setActive(Buy, false);
    wallet->UpdateDisplay();
    wallet->PlayAudio(kPurchaseSound);
}

void VehicleSelect::buyFromShop() { loadBehindOverlay("Shop"); }

void VehicleSelect::loadBehindOverlay(const std::string& scene) {
    // The overlay goes up before the load is requested, and comes down again if no load came back
    // or it already carries an error.
    setActive(Loading, true);
    const auto load = runtime().loadSceneAsync(scene);
    // A scene missing from the build is logged by the load; the garage stays usable.
    if (!load || !load->error().empty()) setActive(Loading, false);
}

// A car that is not owned is refused silently; Showroom::Open learns the outcome from whether
// customizeMenu became active.
void VehicleSelect::OpenCustomizeMenu() {
    if (!owned()) return;
    setActive(mainMenu, false);
    setActive(customizeMenu, true);
    setActive(selectButtons, false);
}

void VehicleSelect::GoToCustomize(GameObject* target) {
    if (owned() && target) target->setActive(false);
}

std::vector<std::string> VehicleSelect::checkLimits() const {
    std::vector<std::string> problems;
    if (vehicles.empty()) problems.push_back("vehicles needs at least one car");
    if (Values.size() != vehicles.size())
        problems.push_back("Values needs one price per car (" + std::to_string(vehicles.size()) + "), it has " +
                           std::to_string(Values.size()));
    for (int price : Values)
        if (price < 0) problems.push_back("a car's price must not be negative (" + std::to_string(price) + ")");
    return problems;
}

}  // namespace bayline::garage
