#pragma once
// Rotator: turns its own object continuously about its local axes (the garage turntable and
// other rotating displays): dir x speed degrees per second of scaled time.
#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::cameras {

class Rotator final : public Component {
public:
    Ref<GameObject> target;        // its own object, found at start
    glm::vec3 dir{0.0f};           // rotation axis and weight per axis, degrees
    float speed = 100.0f;

    void start() override;
    void update() override;
};

}  // namespace bayline::cameras
