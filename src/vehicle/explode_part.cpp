/*
 * Blends a part's local position, rotation and scale between its two stored poses by one shared
 * factor.
 */
#include "vehicle/explode_part.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

namespace bayline::vehicle {

void ExplodePart::ApplyExplodeOffset(float offset) {
    const float t = std::clamp(offset, 0.0f, 1.0f);
    Transform& pose = transform();
    pose.localPosition = glm::mix(m_initialTransform.Position, m_finalTransform.Position, t);
    // slerp keeps the rotation at unit length and turns at an even rate, which a plain mix of the
    // components would not.
    pose.localRotation = glm::slerp(m_initialTransform.Rotation, m_finalTransform.Rotation, t);
    pose.localScale = glm::mix(m_initialTransform.Scale, m_finalTransform.Scale, t);
}

}  // namespace bayline::vehicle
