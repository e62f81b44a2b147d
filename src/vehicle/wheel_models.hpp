#pragma once
// The wheel models of a car or a trailer follow their wheel colliders: model i takes the
// world pose of collider i (suspension travel, steering and rolling included).
#include <vector>

#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
}
namespace bayline::physics {
class WheelCollider;
}

namespace bayline::vehicle {

void placeWheelModels(const std::vector<Ref<physics::WheelCollider>>& colliders, const std::vector<Ref<GameObject>>& models);

}  // namespace bayline::vehicle
