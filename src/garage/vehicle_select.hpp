#pragma once
// The garage's car browser: one car of the car list on display at a time (spawned on the
// display point, tagged "Player", held still as a display model), its price, and the lock
// sign and buy button while it is not owned. Browsing stops at both ends of the list and
// stores the car on display as "CarID" at once; buying charges the price through the
// wallet only when the wallet holds at least the price; selecting an owned car loads the
// free-driving scene with it. A stored "CarID" outside the list shows the nearest car.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class PrefStore;
struct TemplateAsset;
}  // namespace bayline
namespace bayline::ui {
class Text;
}

namespace bayline::garage {

class T_Money;

class VehicleSelect final : public Component {
public:
    std::vector<std::shared_ptr<TemplateAsset>> vehicles;   // display model of each car, by car number
    Ref<GameObject> point;                                   // where the displayed car stands (the turntable)
    std::vector<int> Values;                                 // price of each car, by car number
    Ref<GameObject> Lock;
    Ref<GameObject> Shop;                                    // shown when a car is too dear
    Ref<GameObject> Buy;
    int ID = 0;                                              // the car on display
    Ref<ui::Text> vehiclePriceText;
    Ref<GameObject> Loading;
    std::string levelName = "Day_Scene";                     // loaded by SelectCar
    Ref<T_Money> tMoney;
    Ref<GameObject> mainMenu, customizeMenu, selectButtons;

    void start() override;

    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();
    void buyFromShop();
    void OpenCustomizeMenu();
    void GoToCustomize(GameObject* target);

    [[nodiscard]] bool owned() const;
    [[nodiscard]] std::vector<std::string> checkLimits() const;

    // "CarID" held within a list of `count` cars.
    [[nodiscard]] static int storedCar(const PrefStore& prefs, std::size_t count);

private:
    void browseTo(int next);
    void showCar();
    void spawnCar();
    void showLockAndPrice();
    void loadBehindOverlay(const std::string& scene);

    Ref<GameObject> shown_;   // the car on display
};

}  // namespace bayline::garage
