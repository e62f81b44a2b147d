#pragma once
// Graphics: what a canvas draws, and what pointers hit. A graphic fills its object's
// rectangle (see RectTransform); with raycastTarget set it takes pointers there and covers
// everything drawn before it. The renderer draws each in drawnColor(); drawing text and
// measuring glyphs are the renderer's, so Text holds only what it needs to lay them out.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline::render {
class Texture;   // drawn by the renderer, which the toolkit does not depend on
}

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

// Simple: the whole sprite stretched over the rectangle. Filled: only the part fillAmount
// covers, cut along fillMethod from fillOrigin (0 left/bottom, 1 right/top for Horizontal
// and Vertical; for Radial360 0 bottom, 1 right, 2 top, 3 left, turning clockwise when
// fillClockwise).
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    std::string sprite;   // texture asset name; empty draws a plain rectangle of the colour
    // A picture made at run time (a number plate read from storage); drawn instead of the
    // sprite while set.
    std::shared_ptr<render::Texture> texture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;   // 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;   // fit the sprite inside the rectangle, keeping its shape
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
// Wrap: lines break at the rectangle's width. Overflow: lines run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines below the rectangle are not drawn. Overflow: they are.
enum class VerticalWrapMode { Truncate, Overflow };

class Text final : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }
    std::string text;        // UTF-8
    std::string font;        // font asset name; empty for the default font
    int fontSize = 14;       // canvas units (pixels = fontSize x the canvas scale)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;   // times the font's line height
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

}  // namespace bayline::ui

namespace bayline {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr std::array<std::pair<ui::ImageType, const char*>, 2> entries{{
        {ui::ImageType::Simple, "Simple"}, {ui::ImageType::Filled, "Filled"},
    }};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr std::array<std::pair<ui::FillMethod, const char*>, 3> entries{{
        {ui::FillMethod::Horizontal, "Horizontal"}, {ui::FillMethod::Vertical, "Vertical"},
        {ui::FillMethod::Radial360, "Radial360"},
    }};
};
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
template <>
struct EnumNames<ui::FontStyle> {
    static constexpr std::array<std::pair<ui::FontStyle, const char*>, 4> entries{{
        {ui::FontStyle::Normal, "Normal"}, {ui::FontStyle::Bold, "Bold"},
        {ui::FontStyle::Italic, "Italic"}, {ui::FontStyle::BoldAndItalic, "BoldAndItalic"},
    }};
};
template <>
struct EnumNames<ui::HorizontalWrapMode> {
    static constexpr std::array<std::pair<ui::HorizontalWrapMode, const char*>, 2> entries{{
        {ui::HorizontalWrapMode::Wrap, "Wrap"}, {ui::HorizontalWrapMode::Overflow, "Overflow"},
    }};
};
template <>
struct EnumNames<ui::VerticalWrapMode> {
    static constexpr std::array<std::pair<ui::VerticalWrapMode, const char*>, 2> entries{{
        {ui::VerticalWrapMode::Truncate, "Truncate"}, {ui::VerticalWrapMode::Overflow, "Overflow"},
    }};
};
}  // namespace bayline
