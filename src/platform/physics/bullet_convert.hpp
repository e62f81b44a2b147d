/*
 * Converts vectors, quaternions and whole poses between the two libraries by copying components,
 * with no change of axes or units.
 */
#pragma once
// Private to platform/physics: GLM <-> Bullet conversions. Never included outside this folder.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bayline::physics::detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// GLM's constructor takes w first, Bullet's takes it last; swapping the order would still compile
// but give another rotation.
inline glm::quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace bayline::physics::detail
