#pragma once
// Local pose of an object relative to its parent; world values are derived on request.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bayline {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    [[nodiscard]] glm::mat4 localToWorld() const;
    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;
    [[nodiscard]] glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // Euler angles in degrees, applied Z then X then Y (roll, pitch, yaw) as a driving game expects.
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    [[nodiscard]] GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
};

// Euler degrees (x pitch, y yaw, z roll) <-> quaternion, in the engine's Y-X-Z order.
[[nodiscard]] glm::quat quatFromEuler(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace bayline
