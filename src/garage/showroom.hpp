#pragma once
// Showroom: the garage's customise view. Opening it (for a car the player owns) swaps the
// garage's fixed viewpoints for the orbit camera round the car on show, so the player can
// turn, zoom and tap a part to look at it while the floor mirrors the car; closing it hands
// the camera back. Exactly one of the two drives the main camera at any time; the parts,
// paint, neon and plate panel shows beside the view, and it and the paint editor close with it.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::cameras {
class GarageCamera;
class MyCamera;
}  // namespace bayline::cameras
namespace bayline::effects {
class RuntimeEdit;
}

namespace bayline::garage {

class VehicleSelect;

class Showroom final : public Component {
public:
    Ref<VehicleSelect> vehicleSelect;
    Ref<cameras::MyCamera> orbit;
    Ref<cameras::GarageCamera> garageCamera;
    Ref<effects::RuntimeEdit> paintEditor;
    Ref<GameObject> partsPanel;                 // shown while the view is open
    std::vector<Ref<GameObject>> hideWhileOpen;   // the garage's own corners, back while closed

    void start() override;

    void Open();
    void Close();
    [[nodiscard]] bool isOpen() const;

private:
    void driveWithOrbit(bool orbiting);
    // The customise view's controls: the car browser's customizeMenu, which opening shows.
    [[nodiscard]] GameObject* view() const;
};

}  // namespace bayline::garage
