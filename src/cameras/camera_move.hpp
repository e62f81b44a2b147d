#pragma once
// CameraMove: an orbit camera around a target. One finger drags yaw and pitch, two fingers
// pinch the radius, the scroll wheel zooms. Also the garage's showcase camera (isGarage).
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"
#include "platform/input/pointer.hpp"

namespace bayline::cameras {

class CameraMove final : public Component {
public:
    Ref<GameObject> target;         // the object orbited
    float distance = 1.5f;          // orbit radius, metres
    int cameraSpeed = 5;            // position interpolation factor per frame, clamped to 0..1
    float xSpeed = 175.0f;          // yaw degrees per pixel of drag, times 0.02
    float ySpeed = 75.0f;           // pitch degrees per pixel of drag, times 0.02
    float pinchSpeed = 0.0f;        // radius change per pixel of pinch, divided by 10
    float lastDist = 0.0f;          // finger spacing at the previous pinch event, pixels
    float curDist = 0.0f;
    int yMinLimit = 10;             // pitch limits, degrees
    int yMaxLimit = 80;
    int xLimMin = -90;              // kept for the scene data; no rule reads them
    int xLimMax = 140;
    float minDistance = 0.5f;       // radius limits, metres
    float maxDistance = 1.5f;
    float x = 0.0f;                 // yaw, degrees
    float y = 0.0f;                 // pitch, degrees
    bool canDrag = false;           // while clear the camera is not moved at all
    bool isGarage = false;          // keeps the yaw read at start
    float newXValue = -15.0f;       // kept for the scene data; no rule reads it
    float yOffset = 0.0f;           // height of the orbit centre above the target

    void start() override;
    void update() override;

    // What is wrong with the designer-set limits; empty when they can be applied.
    [[nodiscard]] std::vector<std::string> checkLimits() const;

    static constexpr float kDragScale = 0.02f;
    static constexpr float kPinchDivisor = 10.0f;
    static constexpr float kYawResettleDelay = 0.3f;   // scaled seconds

private:
    Sequence readStartAngles();

    input::Touch touch;             // the touch of the current one-finger drag
};

}  // namespace bayline::cameras
