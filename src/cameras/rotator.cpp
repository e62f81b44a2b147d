/*
 * Adds a small turn to the object's local rotation each update, scaled by the frame's time.
 */
#include "cameras/rotator.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::cameras {

void Rotator::start() { target.reset(&gameObject()); }

void Rotator::update() {
    GameObject* turned = target.get();
    if (!turned) return;
    const glm::vec3 degrees = dir * speed * runtime().time().deltaTime;
    Transform& pose = turned->transform();
    // Multiplied on the right, the turn is about the object's own axes; on the left it would use
    // its parent's.
    pose.localRotation = pose.localRotation * quatFromEuler(degrees);
}

}  // namespace bayline::cameras
