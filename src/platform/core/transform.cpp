/*
 * Derives world poses from local ones by walking up the parent chain, and converts between Euler
 * degrees and quaternions. Nothing is cached, so each world query costs one step per ancestor and
 * sees local edits at once. The world setters go the other way and store the result as a local
 * value under the current parent.
 */
#include "platform/core/transform.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"

namespace bayline {

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; element m[2][1] (column 2, row 1) = -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    // Below about 89.74 degrees of pitch, cos(x) is large enough for both atan2 calls to have
    // usable arguments.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Looking straight up or down, yaw and roll turn about the same axis, so roll is set to 0
        // and yaw takes both: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        float a = std::fmod(deg[i], 360.0f);
        if (a < 0) a += 360.0f;
        // A tiny negative angle such as -0.00001 rounds to 360 in float after the addition; this
        // keeps the result below 360.
        if (a >= 359.9999f) a = 0.0f;
        deg[i] = a;
    }
    return deg;
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (GameObject* parent = owner_.parent()) return parent->transform().localToWorld() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (GameObject* parent = owner_.parent()) return parent->transform().transformPoint(localPosition);
    return localPosition;
}

glm::quat Transform::rotation() const {
    if (GameObject* parent = owner_.parent()) return parent->transform().rotation() * localRotation;
    return localRotation;
}

glm::vec3 Transform::lossyScale() const {
    if (GameObject* parent = owner_.parent()) return parent->transform().lossyScale() * localScale;
    return localScale;
}

// Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
void Transform::setPosition(const glm::vec3& world) {
    if (GameObject* parent = owner_.parent()) localPosition = parent->transform().inverseTransformPoint(world);
    else localPosition = world;
}

void Transform::setRotation(const glm::quat& world) {
    if (GameObject* parent = owner_.parent())
        localRotation = glm::normalize(glm::inverse(parent->transform().rotation()) * world);
    else localRotation = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace bayline
