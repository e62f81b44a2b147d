#pragma once
// On a car that is part of a level scene (wired to the level's panels, paint and cameras),
// makes it the car chosen in the garage: when the car is created it takes the chosen car's
// template's shape (each part's place and size, its models, wheels, colliders and mass), its
// handling (engine, brakes, gears, steering, top speed, centre of mass) and its upgrade
// loader (car number and value tables), so the chosen car's own upgrades apply when it starts. The chosen car is the one a challenge would spawn: "CarID"
// when owned, otherwise the highest-numbered owned car.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bayline {
struct TemplateAsset;
}

namespace bayline::garage {

class ChosenCar final : public Component {
public:
    std::vector<std::shared_ptr<TemplateAsset>> cars;   // car templates by car number

    void awake() override;

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::garage
