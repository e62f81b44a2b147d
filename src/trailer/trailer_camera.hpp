#pragma once
// TrailerCamera: a trigger zone around the parked trailer. The route's checkpoints stay
// hidden until the car first drives in; while the car is inside, the zone's own camera of
// the camera set shows and the camera button is locked; leaving shows the first camera
// again and unlocks the button. The hint arrow goes on the first entry.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::cameras {
class CameraManager;
}

namespace bayline::trailer {

class TrailerCamera final : public Component {
public:
    Ref<cameras::CameraManager> manager;   // found at start
    int cameraIndex = 0;
    Ref<GameObject> helpArrow;
    Ref<GameObject> checkPoints;

    void start() override;
    void onTriggerEnter(Component& otherCollider) override;
    void onTriggerExit(Component& otherCollider) override;
};

}  // namespace bayline::trailer
