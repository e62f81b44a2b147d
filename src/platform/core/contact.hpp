#pragma once
// What a collision or trigger callback is told. Filled by the physics layer after each step.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/handle.hpp"

namespace bayline {

class Component;
class GameObject;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // points from the other collider toward this one
    float separation = 0.0f;
};

struct Collision {
    Ref<Component> collider;        // the other collider
    Ref<GameObject> gameObject;     // the other collider's object
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace bayline
