#pragma once
// CameraManager: the level's camera set. One button cycles through the cameras, the trailer
// logic can show a camera of its own, and while the car reverses a rear-view camera with
// its on-screen frame comes on and the reverse beeper sounds.
//
// Each slot of the set is filled from its name in camerasName: the camera of the scene
// object of that name (or the first camera among that object's children). Slots are filled
// at start, again at the end of the first frame (for cameras made during it), and before
// every switch, so a camera that appears later is picked up; a name that finds no camera by
// the end of the first frame is logged, and its slot is skipped.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::render {
class Camera;
}
namespace bayline::audio {
class AudioSource;
}

namespace bayline::cameras {

class CameraManager final : public Component {
public:
    std::vector<Ref<render::Camera>> Cams;    // the switchable set, slot 0 the default camera
    std::vector<std::string> camerasName;     // one name per slot
    bool camerachange = false;                // kept for the scene data; no rule reads it
    Ref<GameObject> backCamera;               // the rear-view camera, active exactly while reversing
    Ref<GameObject> backCam;                  // its on-screen frame
    Ref<audio::AudioSource> reversesound;     // the reverse beeper
    Ref<audio::AudioSource> mainsound;        // kept for the scene data; no rule plays it
    bool reverse = false;                     // the reversing state seen in the previous frame
    bool canChangeCamera = false;             // the trailer logic clears it to hold its camera

    void start() override;
    void update() override;

    // Bound to the camera button: the next camera of the set, wrapping round.
    void NextCam();
    // Shows camera `index` alone; leaves CameraID alone and ignores canChangeCamera.
    void ActivateCam(int index);

    [[nodiscard]] int cameraId() const { return CameraID; }

private:
    friend void registerCameraComponents(Registry& registry);

    Sequence setUp();
    // Fills every empty slot whose name now finds a camera.
    void fillSlots();
    // Disables every camera of the set in slot order, then enables slot `index`.
    void show(int index);
    [[nodiscard]] bool filled(int index) const;
    void setReverseView(bool on);

    int CameraID = 0;   // the camera the button chose last
};

}  // namespace bayline::cameras
