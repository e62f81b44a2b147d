/*
 * Shows one camera object of a list at a time. Start puts the main camera into entry 0, NextCamera
 * advances the stored index, and the active states change in SelectCamera, which NextCamera also
 * goes through.
 */
#include "cameras/camera_switch.hpp"

#include "cameras/named_objects.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::cameras {

void CameraSwitch::start() {
    GameObject* main = findObjectNamed(runtime(), kMainCameraName);
    if (!main) {
        // Entry 0 stays as the scene set it rather than becoming a hole in the list.
        log::error("cameras", "\"{}\": CameraSwitch finds no object named \"{}\"", gameObject().path(), kMainCameraName);
        return;
    }
    mainCamera.reset(main);
    if (cameras.empty()) cameras.emplace_back(main);
    else cameras[0].reset(main);
}

void CameraSwitch::NextCamera() {
    const int count = static_cast<int>(cameras.size());
    // With three entries the index runs 0, 1, 2, 0; an empty list gives 0, which SelectCamera
    // refuses.
    currentCamera = currentCamera < count - 1 ? currentCamera + 1 : 0;
    SelectCamera(currentCamera);
}

void CameraSwitch::SelectCamera(int id) {
    if (id < 0 || id >= static_cast<int>(cameras.size())) {
        log::error("cameras", "\"{}\": SelectCamera({}) with {} camera objects", gameObject().path(), id, cameras.size());
        return;
    }
    // Switching everything off first lets the chosen object end active even if it is listed twice.
    for (const Ref<GameObject>& camera : cameras)
        setActive(camera, false);
    setActive(cameras[static_cast<std::size_t>(id)], true);
}

}  // namespace bayline::cameras
