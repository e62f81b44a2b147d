#pragma once
// FreeRoamCamera: a free-flying inspection camera. Held keys move it along its own axes
// (speed starts at initialSpeed and grows while a key stays held), the mouse turns it, the
// scroll wheel zooms by field of view within 10..30 degrees and the middle button resets the
// zoom. The toggle key switches it off; only ToggleEnable switches it on again.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/input/key.hpp"

namespace bayline::cameras {

class FreeRoamCamera final : public Component {
public:
    bool CursorVisible = false;         // kept for the scene data: the window always shows the pointer
    bool Enable = true;
    bool allowMovement = true;
    bool allowRotation = true;
    bool allowZoom = true;
    float initialSpeed = 10.0f;
    float increaseSpeed = 0.05f;        // per second held
    float RotationSensitivity = 0.01f;  // x 359 degrees per axis unit
    int zoomSteps = 5;                  // 200 / zoomSteps degrees per scroll unit
    float zoomDampening = 0.3f;         // per frame
    input::Key upButton = input::Key::E;
    input::Key downButton = input::Key::Q;
    input::Key forwardButton = input::Key::W;
    input::Key backwardButton = input::Key::S;
    input::Key rightButton = input::Key::D;
    input::Key leftButton = input::Key::A;
    input::Key ToggleButton = input::Key::Escape;
    float fov = 0.0f;                   // the field of view at creation, the zoom reset value
    float desiredDistance = 0.0f;       // wanted field of view
    float currentDistance = 0.0f;       // applied field of view
    float currentSpeed = 0.0f;
    bool moving = false;
    float temp = 0.0f;                  // last zoom step

    void awake() override;
    void update() override;

    void ToggleEnable() { Enable = !Enable; }

    static constexpr float kMinFov = 10.0f;
    static constexpr float kMaxFov = 30.0f;
    static constexpr float kTurnDegrees = 359.0f;
    static constexpr float kZoomDegrees = 200.0f;

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::cameras
