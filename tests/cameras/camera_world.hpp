#pragma once
// A headless runtime with the input, audio and render data model, the camera components
// and the physics components (without a physics world: a test moves the car itself and
// sets the velocity its rigid body reports), reading the game's own assets.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"

namespace bayline::cameras {

class CameraWorld {
public:
    CameraWorld();

    static constexpr float kFrame = 1.0f / 60.0f;

    // Loads tests/fixtures/cameras/<fixture> as the active scene; the test fails when it
    // does not load.
    void load(const std::string& fixture);
    void frames(int n, float dt = kFrame);
    void seconds(float s, float dt = kFrame);

    // A car tagged "Player" with a rigid body at a pose (yaw in degrees).
    GameObject& addCar(const glm::vec3& position, float yawDeg);
    // Moves the car as physics would: `velocity` (world, m/s) for `s` seconds while it
    // turns at yawRateDeg per second; its rigid body reports that velocity.
    void drive(GameObject& car, const glm::vec3& velocity, float s, float dt = kFrame, float yawRateDeg = 0.0f);

    [[nodiscard]] GameObject& object(const std::string& path) const;
    [[nodiscard]] input::Input& input() const;

    Runtime runtime;
};

// The angle in degrees between where the camera looks and the direction to a point.
[[nodiscard]] float degreesOffLine(const Transform& camera, const glm::vec3& point);

}  // namespace bayline::cameras
