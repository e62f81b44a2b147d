/*
 * Resolves camera names to cameras and keeps one of the set enabled at each switch. NextCam and
 * ActivateCam both refill empty slots, check the target with filled and then go through show. The
 * reverse view is separate: update follows the driving input each frame and leaves the set alone.
 */
#include "cameras/camera_manager.hpp"

#include "cameras/named_objects.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "vehicle/input_system.hpp"

namespace bayline::cameras {

void CameraManager::start() { startSequence("setUp", setUp()); }

Sequence CameraManager::setUp() {
    Cams.assign(camerasName.size(), Ref<render::Camera>());
    fillSlots();
    // Set before the wait, so the button works during the first frame, and not set again
    // afterwards, so a hold placed in the meantime stays.
    canChangeCamera = true;
    co_await endOfFrame();
    fillSlots();
    for (std::size_t i = 0; i < Cams.size(); ++i)
        if (!Cams[i])
            log::error("cameras", "\"{}\": camera slot {} (\"{}\") finds no object with a camera; the slot is skipped",
                       gameObject().path(), i, camerasName[i]);
}

void CameraManager::fillSlots() {
    Cams.resize(camerasName.size());
    // Only empty slots are searched, so a camera already found is not looked up again.
    for (std::size_t i = 0; i < Cams.size(); ++i)
        if (!Cams[i]) Cams[i].reset(findCameraNamed(runtime(), camerasName[i]));
}

bool CameraManager::filled(int index) const {
    return index >= 0 && index < static_cast<int>(Cams.size()) && Cams[static_cast<std::size_t>(index)];
}

void CameraManager::update() {
    const vehicle::InputSystem* input = vehicle::InputSystem::instance.get();
    // Without a driving input there is no reversing to show.
    const bool reversing = input && input->reversing;
    setReverseView(reversing);
    // Comparing with the previous frame's state starts the sound once per reversing spell; reverse
    // must therefore be updated last.
    if (reversing && !reverse) {
        if (reversesound) reversesound->play();
    } else if (!reversing && reverse) {
        if (reversesound) reversesound->stop();
    }
    reverse = reversing;
}

void CameraManager::setReverseView(bool on) {
    setActive(backCam, on);
    setActive(backCamera, on);
}

void CameraManager::NextCam() {
    if (!canChangeCamera) return;
    fillSlots();
    const int count = static_cast<int>(Cams.size());
    // A slot without a camera is passed over, so the button never leaves the screen blank.
    for (int step = 0; step < count; ++step) {
        // With four slots, CameraID 1 and slot 2 empty, the first step gives 2 and is passed over,
        // and the second shows slot 3. If no slot is filled, the loop ends without disabling
        // anything.
        CameraID = CameraID < count - 1 ? CameraID + 1 : 0;
        if (filled(CameraID)) {
            show(CameraID);
            return;
        }
    }
}

void CameraManager::ActivateCam(int index) {
    fillSlots();
    if (!filled(index)) {
        log::error("cameras", "\"{}\": ActivateCam({}) has no camera in that slot ({} slots); the view stays",
                   gameObject().path(), index, Cams.size());
        return;
    }
    show(index);
}

void CameraManager::show(int index) {
    for (const Ref<render::Camera>& camera : Cams)
        if (camera) camera->setEnabled(false);
    // The caller must have checked index with filled. Enabling comes last so that a camera listed
    // in two slots still ends up on.
    Cams[static_cast<std::size_t>(index)]->setEnabled(true);
}

}  // namespace bayline::cameras
