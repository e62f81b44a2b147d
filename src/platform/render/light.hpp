#pragma once
// Light: a directional, point or spot light. Game code switches lights on and off through
// intensity (brake lights, turn indicators) or the component's enabled flag (alarm lights).
#include <array>
#include <utility>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline::render {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;          // metres; point and spot lights
    float spotAngle = 30.0f;      // degrees, full cone angle
    LightShadows shadows = LightShadows::None;

    // Zero when disabled or on an inactive object, so the backend need not ask twice.
    [[nodiscard]] float effectiveIntensity() const { return isActiveAndEnabled() ? intensity : 0.0f; }
};

}  // namespace bayline::render

namespace bayline {
template <>
struct EnumNames<render::LightType> {
    static constexpr std::array entries{std::pair{render::LightType::Directional, "Directional"},
                                        std::pair{render::LightType::Point, "Point"},
                                        std::pair{render::LightType::Spot, "Spot"}};
};
template <>
struct EnumNames<render::LightShadows> {
    static constexpr std::array entries{std::pair{render::LightShadows::None, "None"},
                                        std::pair{render::LightShadows::Hard, "Hard"},
                                        std::pair{render::LightShadows::Soft, "Soft"}};
};
}  // namespace bayline
