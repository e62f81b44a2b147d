#pragma once
// Graphics: what a canvas draws, and what pointers hit. A graphic fills its object's
// rectangle (see RectTransform); with raycastTarget set it takes pointers there and covers
// everything drawn before it.
#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_codec.hpp"

namespace bayline::ui {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The colour a control's state lays over this graphic (pressed, disabled); white
    // unless a Selectable uses this graphic as its target. Drawn colour = color x tint.
    [[nodiscard]] Color tint() const { return tint_; }
    void setTint(const Color& tint) { tint_ = tint; }
    [[nodiscard]] Color drawnColor() const;

private:
    Color tint_ = Color::white();
};

class Image final : public Graphic {
public:
    std::string sprite;   // sprite asset name; empty draws a plain rectangle of the colour
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }
    std::string text;        // UTF-8
    int fontSize = 14;       // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font;        // font asset name; empty for the default font
};

}  // namespace bayline::ui

namespace bayline {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr std::array<std::pair<ui::TextAnchor, const char*>, 9> entries{{
        {ui::TextAnchor::UpperLeft, "UpperLeft"},     {ui::TextAnchor::UpperCenter, "UpperCenter"},
        {ui::TextAnchor::UpperRight, "UpperRight"},   {ui::TextAnchor::MiddleLeft, "MiddleLeft"},
        {ui::TextAnchor::MiddleCenter, "MiddleCenter"}, {ui::TextAnchor::MiddleRight, "MiddleRight"},
        {ui::TextAnchor::LowerLeft, "LowerLeft"},     {ui::TextAnchor::LowerCenter, "LowerCenter"},
        {ui::TextAnchor::LowerRight, "LowerRight"},
    }};
};
}  // namespace bayline
