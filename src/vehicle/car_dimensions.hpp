#pragma once
// A car's measures, read from the car itself (its template's wheel colliders, body box and
// steering lock), so the code that drives or plans for a car follows whichever car it is.
#include <optional>

namespace bayline {
class GameObject;
}

namespace bayline::vehicle {

struct CarDimensions {
    float length = 0.0f;                 // the body's footprint, metres
    float width = 0.0f;
    float wheelBase = 0.0f;              // front axle to rear axle
    float track = 0.0f;                  // left wheels to right wheels
    float rearAxleBehindCentre = 0.0f;   // from the car's origin back to its rear axle
    float maxSteerDeg = 0.0f;            // the front wheels' lock
};

// The measures of a car with a VehicleController2017 (wheel colliders 0 and 1 the front
// pair, 2 and 3 the rear) and a "Body" child with a box collider; nothing for anything else.
[[nodiscard]] std::optional<CarDimensions> dimensionsOf(const GameObject& car);

}  // namespace bayline::vehicle
