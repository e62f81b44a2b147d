/*
 * Turns touch and wheel input into an orbit round a target. The start sequence takes yaw and pitch
 * from the camera's own pose; each update that runs adds input to those angles and to the radius,
 * limits them and derives the pose from the result. After the start sequence the pose is not read
 * back into the angles, so a turn made elsewhere is overwritten by the next such update.
 */
#include "cameras/camera_move.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "cameras/camera_math.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {

void CameraMove::start() { startSequence("readStartAngles", readStartAngles()); }

// The yaw is read again once the scene has settled (a level start may have turned the
// camera), except in the garage, which keeps the pose it opened with.
Sequence CameraMove::readStartAngles() {
    const glm::vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    // Physics must not turn the body, since update sets the rotation itself.
    if (auto* body = getComponent<physics::Rigidbody>()) body->freezeRotation = true;
    co_await wait(kYawResettleDelay);
    if (!isGarage) x = transform().eulerAngles().y;
}

void CameraMove::update() {
    GameObject* orbited = target.get();
    if (!canDrag || !orbited || !getComponent<render::Camera>()) return;
    const input::Input* in = runtime().service<input::Input>();

    // The step scales with the radius: an axis value of -0.1 at radius 1.0 gives 0.9.
    if (in) distance += in->getAxis("Mouse ScrollWheel") * distance;
    // Unlike std::clamp, this form stays defined when the limits are swapped; minDistance then
    // wins.
    distance = std::max(minDistance, std::min(distance, maxDistance));

    const int touches = in ? in->touchCount() : 0;
    if (touches == 1 && in->getTouch(0).phase == input::TouchPhase::Moved) {
        touch = in->getTouch(0);
        // At xSpeed 175 a 10 pixel drag turns 10 x 175 x 0.02 = 35 degrees.
        x += touch.deltaPosition.x * xSpeed * kDragScale;
        y -= touch.deltaPosition.y * ySpeed * kDragScale;
    }
    if (touches > 1) {
        const input::Touch& a = in->getTouch(0);
        const input::Touch& b = in->getTouch(1);
        if (a.phase == input::TouchPhase::Moved || b.phase == input::TouchPhase::Moved) {
            curDist = glm::distance(a.position, b.position);
            // Comparing the two deltas cancels motion both fingers share, so a parallel swipe
            // leaves the radius alone.
            const float moved = glm::distance(a.deltaPosition, b.deltaPosition) * pinchSpeed / kPinchDivisor;
            // Spreading the fingers moves the camera away; the next frame's clamp applies.
            distance += curDist > lastDist ? moved : -moved;
            lastDist = curDist;
        }
    }
    if (touches == 2) {
        x += in->getAxis("Mouse X") * xSpeed * kDragScale;
        y -= in->getAxis("Mouse Y") * ySpeed * kDragScale;
    }
    y = clampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    const glm::quat rotation = quatFromEuler({y, x, 0.0f});
    const glm::vec3 centre = orbited->transform().position() + glm::vec3(0.0f, yOffset, 0.0f);
    // Backing off along the rotated z axis keeps the centre straight ahead of the camera.
    const glm::vec3 wanted = rotation * glm::vec3(0.0f, 0.0f, -distance) + centre;
    Transform& pose = transform();
    pose.setPosition(lerpClamped(pose.position(), wanted, static_cast<float>(cameraSpeed)));
    pose.setRotation(rotation);
}

std::vector<std::string> CameraMove::checkLimits() const {
    std::vector<std::string> problems;
    if (yMinLimit > yMaxLimit) problems.push_back(fmt::format("yMinLimit ({}) must not exceed yMaxLimit ({})", yMinLimit, yMaxLimit));
    if (minDistance > maxDistance)
        problems.push_back(fmt::format("minDistance ({}) must not exceed maxDistance ({})", minDistance, maxDistance));
    return problems;
}

}  // namespace bayline::cameras
