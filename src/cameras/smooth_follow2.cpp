/*
 * Eases a camera towards a point fixed to the car, then turns it to face the car from where it now
 * stands. Without a tagged car at start it stays still.
 */
#include "cameras/smooth_follow2.hpp"

#include "cameras/camera_math.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::cameras {

void SmoothFollow2::start() { target.reset(runtime().findWithTag("Player")); }

void SmoothFollow2::update() {
    GameObject* car = target.get();
    if (!car) return;
    const float dt = runtime().time().deltaTime;
    const Transform& carPose = car->transform();
    Transform& pose = transform();

    // The whole car transform applies, so the point tilts with the car on a slope.
    const glm::vec3 wanted = carPose.transformPoint({0.0f, height, followBehind ? -distance : distance});
    // A frame of 0.02 s closes a tenth of the gap at damping 5.
    const glm::vec3 position = lerpClamped(pose.position(), wanted, dt * damping);
    pose.setPosition(position);

    const glm::quat lookAtCar = lookRotation(carPose.position() - position, carPose.up());
    pose.setRotation(smoothRotation ? slerpClamped(pose.rotation(), lookAtCar, dt * rotationDamping) : lookAtCar);
}

}  // namespace bayline::cameras
