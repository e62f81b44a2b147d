#pragma once
// The garage's upgrades on the road. Sits on each drivable car model and, when the car
// starts in a driving scene, writes the engine, speed and brake values of that car's stored
// upgrade levels into its controller.
// The levels are those of the car it sits on (CarID, its car number), never those of the
// car last browsed in the garage. In scenes whose name contains "Garage" or "Menu" the car
// keeps the values it was designed with. A stored level outside a table uses its nearest
// entry.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::vehicle {

class VehicleController2017;

class UpgradeLoader final : public Component {
public:
    int CarID = 0;                      // the car number of the model this loader sits on
    std::vector<float> enginePower;     // value by upgrade level, 0..10
    std::vector<float> maxSpeed;
    std::vector<float> brakeUpgrade;
    Ref<VehicleController2017> car;     // found at start

    void start() override;

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::vehicle
