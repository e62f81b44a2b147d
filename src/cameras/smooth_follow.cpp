/*
 * Places a camera behind a car each frame, from the car's pose and its body's velocity. A sequence
 * begun in start() finds both; until then update() leaves the camera alone. The eased values live
 * in the camera's own transform and field of view, so each frame continues from the last.
 */
#include "cameras/smooth_follow.hpp"

#include <algorithm>
#include <cmath>

#include "cameras/camera_math.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {

void SmoothFollow::start() { startSequence("findCar", findCar()); }

// The car is looked for after the first frame's updates, so a car placed or spawned by
// another component's start is already there.
Sequence SmoothFollow::findCar() {
    currentCamera.reset(getComponent<render::Camera>());
    co_await endOfFrame();
    GameObject* car = runtime().findWithTag("Player");
    target.reset(car);
    carRigidBody.reset(car ? car->getComponent<physics::Rigidbody>() : nullptr);
}

void SmoothFollow::update() {
    GameObject* car = target.get();
    physics::Rigidbody* body = carRigidBody.get();
    if (!car || !body) return;
    const float dt = runtime().time().deltaTime;
    const float bodySpeed = glm::length(body->velocity);

    speed = bodySpeed * kMilesPerHourPerMetrePerSecond;
    if (render::Camera* camera = currentCamera.get()) {
        // At 20 m/s the speed is about 44.7 mph, so the view eases towards 60 + 8.9 = 68.9
        // degrees.
        const float eased = lerpClamped(camera->fieldOfView, minFov + std::abs(speed / 5.0f), speedDamp * dt);
        camera->fieldOfView = std::max(minFov, std::min(eased, maxFov));
    }

    const Transform& carPose = car->transform();
    const float carYaw = carPose.eulerAngles().y;
    const glm::vec3 lookPoint = carPose.position() + yawRotation(carYaw) * offset;
    const float wantedHeight = lookPoint.y + height;

    // At 5 m/s this gives 3 * 5 / 13.33 = 1.125 per second.
    rotationDamping = lerpClamped(0.0f, kFullTurnInRate, bodySpeed / kFullTurnInSpeed);

    Transform& pose = transform();
    // The camera's present yaw is the heading eased last frame, because it looks back along that
    // heading.
    const float heading = lerpAngle(pose.eulerAngles().y, carYaw, rotationDamping * dt);
    const float cameraHeight = lerpClamped(pose.position().y, wantedHeight, heightDamping * dt);

    glm::vec3 position = lookPoint - yawRotation(heading) * glm::vec3(0.0f, 0.0f, 1.0f) * distance;
    // Replaces only the height, so distance stays horizontal: 10 behind and 5 up is about 11.2
    // from the look point.
    position.y = cameraHeight;
    pose.setPosition(position);
    pose.setRotation(lookRotation(lookPoint - position));
}

}  // namespace bayline::cameras
