#pragma once
// CameraSwitch: cycles through camera objects kept as whole scene objects, keeping exactly
// one of them active. Entry 0 is always the object named "Main Camera".
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class Registry;
}

namespace bayline::cameras {

class CameraSwitch final : public Component {
public:
    std::vector<Ref<GameObject>> cameras;   // the camera objects; entry 0 replaced at start

    void start() override;

    // Bound to a button: the next object, wrapping round to the first.
    void NextCamera();
    // Deactivates every object of the list, then activates entry id.
    void SelectCamera(int id);

    static constexpr const char* kMainCameraName = "Main Camera";

private:
    friend void registerCameraComponents(Registry& registry);

    Ref<GameObject> mainCamera;
    int currentCamera = 0;
};

}  // namespace bayline::cameras
