#pragma once
// SmoothFollow2: a simple chase camera that eases towards a fixed point in the car's own
// frame (behind it, or in front of it when followBehind is clear) and looks at the car.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::cameras {

class SmoothFollow2 final : public Component {
public:
    Ref<GameObject> target;         // the car (tag "Player"), found at start
    float distance = 3.0f;          // metres along the car's forward axis
    float height = 3.0f;            // metres in the car's frame
    float damping = 5.0f;           // per second, position easing
    bool smoothRotation = true;     // ease the rotation instead of snapping to look at the car
    bool followBehind = true;       // behind the car; in front of it (looking back) when clear
    float rotationDamping = 10.0f;  // per second

    void start() override;
    void update() override;
};

}  // namespace bayline::cameras
