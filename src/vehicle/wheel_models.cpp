/*
 * Copies the simulated pose of each wheel collider onto the model paired with it by index, in
 * world space, keeping no state between calls.
 */
#include "vehicle/wheel_models.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace bayline::vehicle {

void placeWheelModels(const std::vector<Ref<physics::WheelCollider>>& colliders, const std::vector<Ref<GameObject>>& models) {
    // The shorter list sets the count, so surplus entries are left untouched.
    for (std::size_t i = 0; i < colliders.size() && i < models.size(); ++i) {
        physics::WheelCollider* w = colliders[i].get();
        GameObject* model = models[i].get();
        // A missing reference skips this pair alone.
        if (!w || !model) continue;
        glm::vec3 position;
        glm::quat rotation;
        w->GetWorldPose(position, rotation);
        model->transform().setPosition(position);
        model->transform().setRotation(rotation);
    }
}

}  // namespace bayline::vehicle
