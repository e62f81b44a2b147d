#pragma once
// GarageCamera: glides towards the chosen viewpoint (closing the fraction smoothTime x frame
// time of the remaining way each frame, so it eases in and never quite arrives) while it
// keeps looking at the target. The garage's view buttons choose the viewpoint by number; a
// number outside the list leaves the current viewpoint.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/transform.hpp"

namespace bayline::cameras {

class GarageCamera final : public Component {
public:
    Ref<GameObject> target;               // the point looked at
    Ref<GameObject> currentTarget;        // the viewpoint being approached
    float smoothTime = 0.3f;              // easing rate per second
    glm::vec3 velocity{0.0f};             // kept for the scene data; no rule reads it
    std::vector<Ref<GameObject>> points;  // the viewpoints, at least one

    void start() override;
    void update() override;

    void SwitchTarget(int id);

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::cameras
