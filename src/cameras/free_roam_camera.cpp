/*
 * Flies an inspection camera from input, once per update. Zoom, movement and turning run in that
 * order, each behind its own switch, so movement follows the axes as they stood before this
 * frame's turn. Awake records the camera's field of view, to which the zoom reset returns.
 */
#include "cameras/free_roam_camera.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {

namespace {
constexpr int kMiddleButton = 2;
}

void FreeRoamCamera::awake() {
    // CursorVisible is kept for the scene data: the desktop window never hides the pointer,
    // which the garage's buttons need.
    if (const auto* camera = getComponent<render::Camera>()) fov = desiredDistance = currentDistance = camera->fieldOfView;
}

void FreeRoamCamera::update() {
    const input::Input* in = runtime().service<input::Input>();
    if (!Enable || !in) return;
    if (in->getKey(ToggleButton)) Enable = false;   // this frame still runs; the next ones do not
    const float dt = runtime().time().deltaTime;
    Transform& pose = transform();

    if (allowZoom) {
        if (auto* camera = getComponent<render::Camera>()) {
            const float scroll = in->getAxis("Mouse ScrollWheel");
            // Scrolling wins over a middle click made in the same frame.
            if (scroll == 0.0f && in->getMouseButtonDown(kMiddleButton)) desiredDistance = fov;
            if (scroll != 0.0f) {
                // With zoomSteps 5 a scroll of 0.1 gives 0.1 x 200 / 5 = 4 degrees, and a positive
                // scroll narrows the view.
                temp = scroll * (kZoomDegrees / static_cast<float>(zoomSteps));
                desiredDistance = camera->fieldOfView - temp;
            }
            // The clamp acts on the applied value, not the wanted one: from 12 towards 0 at 0.3
            // the eased 8.4 is held at 10.
            const float eased = camera->fieldOfView + (desiredDistance - camera->fieldOfView) * zoomDampening;
            camera->fieldOfView = currentDistance = std::clamp(eased, kMinFov, kMaxFov);
        }
    }

    if (allowMovement) {
        const bool wasMoving = moving;
        if (wasMoving) currentSpeed += increaseSpeed * dt;
        glm::vec3 direction{0.0f};
        moving = false;
        const std::pair<input::Key, glm::vec3> keys[] = {
            {upButton, pose.up()},       {downButton, -pose.up()},    {forwardButton, pose.forward()},
            {backwardButton, -pose.forward()}, {rightButton, pose.right()}, {leftButton, -pose.right()}};
        // Opposite keys cancel in direction yet still count as moving, so the speed keeps growing.
        for (const auto& [key, axis] : keys)
            if (in->getKey(key)) {
                direction += axis;
                moving = true;
            }
        if (!moving) {
            currentSpeed = 0.0f;
        } else {
            // A new hold starts afresh at initialSpeed; from 10, one more second at 0.05 gives
            // 10.05.
            if (!wasMoving) currentSpeed = initialSpeed;
            pose.setPosition(pose.position() + direction * currentSpeed * dt);
        }
    }

    if (allowRotation) {
        const glm::vec3 angles = pose.eulerAngles();
        // One axis unit turns 359 x 0.01 = 3.59 degrees; a positive Mouse Y lowers the pitch
        // angle.
        pose.setEulerAngles({angles.x + in->getAxis("Mouse Y") * -kTurnDegrees * RotationSensitivity,
                             angles.y + in->getAxis("Mouse X") * kTurnDegrees * RotationSensitivity, angles.z});
    }
}

std::vector<std::string> FreeRoamCamera::checkLimits() const {
    if (zoomSteps == 0) return {"zoomSteps must not be 0 (the zoom step divides by it)"};
    return {};
}

}  // namespace bayline::cameras
