/*
 * Derives a car's measures from its four wheel colliders and the box on its "Body" child, and
 * returns nothing when one of these is missing or when the length, width or wheel base is not
 * positive.
 */
#include "vehicle/car_dimensions.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {

std::optional<CarDimensions> dimensionsOf(const GameObject& car) {
    const auto* controller = car.getComponent<VehicleController2017>();
    const GameObject* body = car.findChild("Body");
    const auto* box = body ? body->getComponent<physics::BoxCollider>() : nullptr;
    if (!controller || !box || controller->Wheel_Colliders.size() < 4) return std::nullopt;
    glm::vec3 wheel[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* w = controller->Wheel_Colliders[i].get();
        if (!w) return std::nullopt;
        // In the car's local space z runs along the car and x across it, whichever way the car
        // faces in the world.
        wheel[i] = car.transform().inverseTransformPoint(w->gameObject().transform().position());
    }
    const float frontAxle = 0.5f * (wheel[0].z + wheel[1].z), rearAxle = 0.5f * (wheel[2].z + wheel[3].z);
    const glm::vec3 size = box->size * body->transform().localScale;
    CarDimensions d;
    d.length = std::abs(size.z);
    d.width = std::abs(size.x);
    // Axles at z 1.3 and -1.2 give a wheelBase of 2.5 and a rearAxleBehindCentre of 1.2; a front
    // pair behind the rear one gives a negative wheelBase, which is rejected below.
    d.wheelBase = frontAxle - rearAxle;
    d.track = 0.5f * (std::abs(wheel[1].x - wheel[0].x) + std::abs(wheel[3].x - wheel[2].x));
    d.rearAxleBehindCentre = -rearAxle;
    d.maxSteerDeg = controller->maxSteer;
    if (d.wheelBase <= 0.0f || d.length <= 0.0f || d.width <= 0.0f) return std::nullopt;
    return d;
}

}  // namespace bayline::vehicle
