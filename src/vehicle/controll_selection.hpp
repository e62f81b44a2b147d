#pragma once
// ControllSelection: the menu's controls panel. The player's steering method is stored
// under "ControlType" (0 on-screen wheel, 1 steer buttons, 3 tilt) and read by the driving
// input when the next level starts.
#include "platform/core/component.hpp"

namespace bayline::vehicle {

class ControllSelection final : public Component {
public:
    void SelectControl(int id);
    // Hides the given object (the panel's close button); nothing for a missing one.
    void SetFalse(GameObject* target);
};

}  // namespace bayline::vehicle
