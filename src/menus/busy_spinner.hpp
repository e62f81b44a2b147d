#pragma once
// Draws the device's busy indicator: shows the spinner while the device reports it busy
// and turns it about the screen normal.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class BusySpinner final : public Component {
public:
    Ref<GameObject> spinner;        // a UI element, hidden while the device is idle
    float degreesPerSecond = 300.0f;

    void update() override;
};

}  // namespace bayline::menus
