#pragma once
// ExplodePartManager: on a model's root, glides every ExplodePart beneath it between the
// assembled and the exploded pose with a sine ease; each release of m_key reverses the
// glide from wherever the parts are.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/sequence.hpp"
#include "platform/input/key.hpp"

namespace bayline::vehicle {

class ExplodePart;

class ExplodePartManager final : public Component {
public:
    enum class AnimationDirection { Forward = 0, Reverse = 1 };   // towards exploded / assembled

    float m_animationTime = 1.0f;   // seconds of a full glide; must be above 0
    input::Key m_key = input::Key::Return;
    float m_animationProgress = 0.0f;   // 0 .. m_animationTime
    AnimationDirection m_currentDirection = AnimationDirection::Reverse;
    std::vector<Ref<ExplodePart>> m_explodeParts;

    void awake() override;
    void start() override;
    void update() override;

    void ApplyExplodeOffset(float offset);
    // -0.5 (cos(pi v) - 1): 0 at 0, 0.5 at 0.5, 1 at 1.
    static float EaseInOutSine(float value);
    Sequence PlayExplodeAnimation();

    [[nodiscard]] std::vector<std::string> checkLimits() const;

private:
    void applyProgress();
    bool refused_ = false;
};

}  // namespace bayline::vehicle

namespace bayline {
template <>
struct EnumNames<vehicle::ExplodePartManager::AnimationDirection> {
    using Direction = vehicle::ExplodePartManager::AnimationDirection;
    static constexpr std::array entries{std::pair{Direction::Forward, "Forward"},
                                        std::pair{Direction::Reverse, "Reverse"}};
};
}  // namespace bayline
