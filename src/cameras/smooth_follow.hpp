#pragma once
// SmoothFollow: the chase camera behind the player's car. Its heading swings in behind the
// car faster the faster the car goes (not at all at standstill), its height eases towards
// a fixed height above the car, and its field of view widens with speed.
#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::render {
class Camera;
}
namespace bayline::physics {
class Rigidbody;
}
namespace bayline::vehicle {
class VehicleController2017;
}

namespace bayline::cameras {

class SmoothFollow final : public Component {
public:
    Ref<render::Camera> currentCamera;      // the camera on this object, found at start
    Ref<GameObject> target;                 // the car (tag "Player"), found at the end of the first frame
    float distance = 10.0f;                 // metres behind the look point along the eased heading
    float height = 5.0f;                    // metres above the look point
    float heightDamping = 2.0f;             // per second
    float rotationDamping = 3.0f;           // per second; recomputed from the car's speed every frame
    glm::vec3 offset{0.0f};                 // look point in the car's heading frame
    Ref<physics::Rigidbody> carRigidBody;
    float minFov = 60.0f;                   // degrees at standstill, and the lower clamp
    float maxFov = 74.0f;
    float brakeFov = 44.0f;                 // kept for the scene data; no rule reads it
    bool isBraking = false;                 // kept for the scene data; no rule reads it
    float speed = 0.0f;                     // the car's speed in miles per hour
    float speedDamp = 30.0f;                // per second, easing of the field of view

    void start() override;
    void update() override;

    static constexpr float kMilesPerHourPerMetrePerSecond = 2.2369363f;
    static constexpr float kFullTurnInRate = 3.0f;
    // Body speed (m/s, raw velocity) at which the heading follows at the full rate.
    static constexpr float kFullTurnInSpeed = 40.0f / 3.0f;

private:
    Sequence findCar();

    [[maybe_unused]] Ref<vehicle::VehicleController2017> vehicleController;   // no rule reads it
};

}  // namespace bayline::cameras
