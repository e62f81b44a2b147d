#pragma once
// Spawns the player's car in a challenge level, at the loader's own pose, when the scene
// has no car (no object tagged "Player") yet. The car is the one stored under "CarID" when
// the player owns it; a car only browsed in the garage, not bought, is never driven: the
// level gets the highest-numbered car the player owns, car 0 when none is marked owned.
#include <memory>
#include <vector>

#include "platform/core/component.hpp"

namespace bayline {
class PrefStore;
struct TemplateAsset;
}  // namespace bayline

namespace bayline::challenge {

class VehicleLoader final : public Component {
public:
    std::vector<std::shared_ptr<TemplateAsset>> Vehicle;   // car templates by car number

    void awake() override;

    // The car number to spawn out of `count` cars.
    [[nodiscard]] static int carToSpawn(const PrefStore& prefs, std::size_t count);
};

}  // namespace bayline::challenge
