#pragma once
// A headless runtime with real physics, the render data model and the vehicle components,
// reading the game's own assets (the car template, materials), with a scene fixture from
// tests/fixtures/vehicle loaded into it.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {

class CarWorld {
public:
    CarWorld();
    // Loads tests/fixtures/vehicle/<fixture>; the test fails when it does not load.
    explicit CarWorld(const std::string& fixture);

    [[nodiscard]] Result<void> load(const std::string& fixture);

    static constexpr float kFrame = 1.0f / 60.0f;
    void frames(int n);
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    // The object at the scene path "Car" and its parts.
    [[nodiscard]] GameObject& car() const;
    [[nodiscard]] VehicleController2017& controller() const;
    [[nodiscard]] physics::Rigidbody& body() const;
    [[nodiscard]] physics::WheelCollider& wheel(int index) const;

    // Holds the inputs as the driving input would, one Move per frame.
    void drive(float motor, float steer, bool hand, float s);

    Runtime runtime;
};

}  // namespace bayline::vehicle
