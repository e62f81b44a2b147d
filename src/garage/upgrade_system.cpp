/*
 * Runs three upgrade lines through one set of functions: engine(), speed() and brake() each bundle
 * references to a level, its prices and its labels with the function that names the stored key.
 * load and showTexts fill the panel from the store, and buyStep charges the wallet, raises the
 * level, stores it and redraws. The levels in memory belong to the car shown when they were
 * loaded, so OpenUpgrade loads them again to follow browsing.
 */
#include "garage/upgrade_system.hpp"

#include <algorithm>

#include "garage/object_switches.hpp"
#include "garage/t_money.hpp"
#include "garage/vehicle_select.hpp"
#include "i18n/labels.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::garage {

namespace keys = state::keys;

namespace {
constexpr int kRefusalSound = 1;
}

void UpgradeSystem::start() {
    tMoney.reset(runtime().findObjectOfType<T_Money>());
    LoadUpgrade();
}

// The car on display: the garage's browser holds "CarID" within its list.
int UpgradeSystem::car() const {
    // The browser's list length bounds the number. In a scene without a browser there is no upper
    // limit, and a negative number such as -1 becomes car 0.
    if (const auto* browser = runtime().findObjectOfType<VehicleSelect>())
        return VehicleSelect::storedCar(runtime().prefs(), browser->vehicles.size());
    return std::max(0, runtime().prefs().getInt(keys::CarId));
}

bool UpgradeSystem::carOwned() const { return runtime().prefs().getInt(keys::carOwned(car())) == state::kYes; }

void UpgradeSystem::load(const Line& line) {
    // Line holds the level by reference, so this writes tEngine, tSpeed or tBrake although line is
    // const. With a top level of 10, a stored 14 loads as 10 and a stored -3 as 0.
    line.level = std::clamp(runtime().prefs().getInt(line.key(car())), 0, maxUpgradeLevel);
    showTexts(line);
}

void UpgradeSystem::showTexts(const Line& line) {
    if (ui::Text* text = line.levelText.get())
        text->text = std::to_string(line.level) + " /" + std::to_string(maxUpgradeLevel);
    if (ui::Text* text = line.priceText.get()) {
        const auto step = static_cast<std::size_t>(line.level);
        // The level doubles as the index of the next price: at level 3, price[3] pays for level 4.
        // A line whose price list ends early shows as completed, and buyStep stops at the same
        // point.
        if (line.level >= maxUpgradeLevel || step >= line.price.size()) {
            i18n::setLabel(text, kUpgradeCompletedKey);
        } else {
            i18n::setUntranslated(text, std::to_string(line.price[step]) + " $");
        }
    }
}

void UpgradeSystem::LoadUpgrade() {
    load(engine());
    load(speed());
    load(brake());
    if (T_Money* wallet = tMoney.get()) wallet->UpdateDisplay();
}

void UpgradeSystem::buyStep(const Line& line) {
    const auto step = static_cast<std::size_t>(line.level);
    if (line.level >= maxUpgradeLevel || step >= line.price.size()) return;
    const int price = line.price[step];
    T_Money* wallet = tMoney.get();
    // Charged through the wallet, so it must hold the coins as well as the store.
    const int balance = wallet ? std::min(runtime().prefs().getInt(keys::Coins), wallet->totalMoney) : 0;
    if (!wallet || price >= balance) {
        setActive(Shop, true);
        if (wallet) wallet->PlayAudio(kRefusalSound);
        return;
    }
    wallet->SetMoney(-price);
    line.level += 1;
    runtime().prefs().setInt(line.key(car()), line.level);
    wallet->UpdateDisplay();
    showTexts(line);
    if (audio::AudioSource* sound = boxSound.get()) sound->play();
}

void UpgradeSystem::EngineUpgrade() { buyStep(engine()); }
void UpgradeSystem::SpeedUpgrade() { buyStep(speed()); }
void UpgradeSystem::BrakeUpgrade() { buyStep(brake()); }

void UpgradeSystem::OpenUpgrade() {
    if (!carOwned()) return;
    toggleObject(upgradeMenu.get());
    toggleObject(controlls.get());
    LoadUpgrade();
}

void UpgradeSystem::ToggleUpgradeMenu(GameObject* target) {
    if (carOwned()) toggleObject(target);
}

std::vector<std::string> UpgradeSystem::checkLimits() const {
    std::vector<std::string> problems;
    if (maxUpgradeLevel < 0) problems.push_back("maxUpgradeLevel must not be negative");
    const std::pair<const char*, const std::vector<int>*> lines[] = {
        {"enginePrice", &enginePrice}, {"speedPrice", &speedPrice}, {"brakePrice", &brakePrice}};
    for (const auto& [name, prices] : lines) {
        // A negative top level is taken as 0 here, since casting it to std::size_t would demand an
        // enormous list.
        if (prices->size() < static_cast<std::size_t>(std::max(0, maxUpgradeLevel)))
            problems.push_back(std::string(name) + " needs a price for each step below the top level (" +
                               std::to_string(maxUpgradeLevel) + "), it has " + std::to_string(prices->size()));
        for (int price : *prices)
            if (price < 0) problems.push_back(std::string(name) + " must not hold a negative price");
    }
    return problems;
}

}  // namespace bayline::garage
