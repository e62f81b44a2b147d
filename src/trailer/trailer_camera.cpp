/*
 * Two trigger callbacks swap the camera set's view and its lock for the object tagged "Player",
 * while start() hides the checkpoints and looks up the camera manager that both callbacks use.
 */
#include "trailer/trailer_camera.hpp"

#include "cameras/camera_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::trailer {

void TrailerCamera::start() {
    setActive(checkPoints, false);
    manager.reset(runtime().findObjectOfType<cameras::CameraManager>());
}

void TrailerCamera::onTriggerEnter(Component& otherCollider) {
    if (otherCollider.gameObject().tag != "Player") return;
    if (cameras::CameraManager* m = manager.get()) {
        m->ActivateCam(cameraIndex);
        m->canChangeCamera = false;
    }
    // Outside the manager check, so the checkpoints appear even when no camera manager was found.
    setActive(checkPoints, true);
    if (GameObject* arrow = helpArrow.get()) runtime().destroy(*arrow);
}

void TrailerCamera::onTriggerExit(Component& otherCollider) {
    if (otherCollider.gameObject().tag != "Player") return;
    if (cameras::CameraManager* m = manager.get()) {
        m->ActivateCam(0);
        m->canChangeCamera = true;
    }
}

}  // namespace bayline::trailer
