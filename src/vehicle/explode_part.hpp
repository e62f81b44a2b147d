#pragma once
// ExplodePart: one moving part of an exploded view. It holds the part's assembled and
// exploded poses (in its parent's space) and puts the part anywhere between them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline::vehicle {

class ExplodePart final : public Component {
public:
    struct TransformParams {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};

        static void describeFields(FieldListOf<TransformParams> auto& f) {
            f.field("Position", &TransformParams::Position)
                .field("Rotation", &TransformParams::Rotation)
                .field("Scale", &TransformParams::Scale);
        }
    };

    TransformParams m_finalTransform;     // exploded pose
    TransformParams m_initialTransform;   // assembled pose

    [[nodiscard]] TransformParams& FinalTransform() { return m_finalTransform; }
    [[nodiscard]] TransformParams& InitialTransform() { return m_initialTransform; }

    // 0 puts the part at its assembled pose, 1 at its exploded pose; offsets outside 0..1
    // are clamped.
    void ApplyExplodeOffset(float offset);
};

}  // namespace bayline::vehicle
