#pragma once
// The size a UI text label draws at. A label whose text overflows its rectangle (wider than
// the rectangle when it does not wrap, a word cut between letters when it wraps, or more
// lines than the rectangle holds when the lines below it are cut off) draws at the largest
// smaller size that fits, down to half its own size; a label that fits draws at its own.
// Drawing and tests ask the same functions, so a test sees what the screen shows.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/text_raster.hpp"

namespace bayline {
class GameObject;
class Runtime;
}  // namespace bayline
namespace bayline::ui {
class Text;
struct RectLayout;
enum class TextAnchor;
}  // namespace bayline::ui

namespace bayline::render {

struct LabelFit {
    int pixelSize = 0;         // the size the label draws at
    int wantedPixelSize = 0;   // its own size: fontSize times the canvas scale
    bool fits = true;          // false: the text overflows even at the smallest size
};

// What may not overflow: the box in pixels, whether lines wrap at its width and whether
// lines below it are cut off.
struct LabelBox {
    glm::vec2 pixels{0.0f};
    bool wraps = false;
    bool truncates = false;
};

inline constexpr float kSmallestLabelScale = 0.5f;   // of the label's own size

// The line alignment of a text anchor: its column.
[[nodiscard]] TextAlign alignOf(ui::TextAnchor anchor);
// The label's style at its own size (fontSize times the canvas scale), as drawn.
[[nodiscard]] TextStyle labelStyle(const ui::Text& text, const ui::RectLayout& layout);
[[nodiscard]] LabelBox labelBox(const ui::Text& text, const ui::RectLayout& layout);
[[nodiscard]] LabelFit fitLabel(TextRasterizer& raster, const std::string& utf8, const TextStyle& style, const LabelBox& box);
[[nodiscard]] LabelFit fitLabel(TextRasterizer& raster, const ui::Text& text, const ui::RectLayout& layout);

struct LabelFitReport {
    const GameObject* object = nullptr;
    std::string text;
    LabelFit fit;
};
// Every text label the UI draws now, in draw order, with the size it draws at.
[[nodiscard]] std::vector<LabelFitReport> fitLabels(Runtime& runtime, TextRasterizer& raster);

}  // namespace bayline::render
