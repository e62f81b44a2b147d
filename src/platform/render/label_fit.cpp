/*
 * Works out the pixel size at which a UI label fits its rectangle. A label and its layout become a
 * style and a box in pixels, and fitLabel lays the text out at falling sizes until overflows finds
 * no fault. fitLabels runs the same steps over the UI's labels and reports the results.
 */
#include "platform/render/label_fit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::render {

TextAlign alignOf(ui::TextAnchor anchor) {
    const int column = static_cast<int>(anchor) % 3;
    return column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
}

namespace {

bool overflows(const TextLayout& l, const LabelBox& box) {
    // Half a pixel of slack, as the drawing allows before it cuts lines.
    if (!box.wraps && l.size.x > box.pixels.x + 0.5f) return true;
    if (box.wraps && l.brokeWord) return true;
    // A single line never counts as too tall, as the drawing always shows the first line.
    return box.truncates && l.lines.size() > 1 && l.size.y > box.pixels.y + 0.5f;
}

}  // namespace

TextStyle labelStyle(const ui::Text& text, const ui::RectLayout& layout) {
    TextStyle style;
    style.font = text.font;
    // A font size of 14 at canvas scale 1.5 gives 21 pixels; tiny results are raised to 1.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * layout.scale)));
    style.bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
    style.italic = text.fontStyle == ui::FontStyle::Italic || text.fontStyle == ui::FontStyle::BoldAndItalic;
    style.lineSpacing = text.lineSpacing;
    style.align = alignOf(text.alignment);
    // A width of 0 means no wrapping, so a wrapping label gets at least 1 even in a very narrow
    // rectangle.
    style.wrapWidth = text.horizontalOverflow == ui::HorizontalWrapMode::Wrap
                          ? std::max(1, static_cast<int>(layout.localRect.width * layout.scale))
                          : 0;
    return style;
}

LabelBox labelBox(const ui::Text& text, const ui::RectLayout& layout) {
    return {layout.localRect.size() * layout.scale, text.horizontalOverflow == ui::HorizontalWrapMode::Wrap,
            text.verticalOverflow == ui::VerticalWrapMode::Truncate};
}

LabelFit fitLabel(TextRasterizer& raster, const std::string& utf8, const TextStyle& style, const LabelBox& box) {
    LabelFit fit{style.pixelSize, style.pixelSize, true};
    // Rounded up, so size 15 is tried down to 8 and never falls below half.
    const int smallest = std::max(1, static_cast<int>(std::ceil(style.pixelSize * kSmallestLabelScale)));
    TextStyle trial = style;
    // Going down one pixel at a time makes the first size that fits the largest one. If none fits,
    // the result keeps the smallest size with fits set to false. The wrap width stays the same
    // throughout.
    for (int px = style.pixelSize; px >= smallest; --px) {
        trial.pixelSize = px;
        auto l = raster.layout(utf8, trial);
        if (!l) return fit;   // nothing draws: nothing to shrink
        fit.pixelSize = px;
        fit.fits = !overflows(l.value(), box);
        if (fit.fits) return fit;
    }
    return fit;
}

LabelFit fitLabel(TextRasterizer& raster, const ui::Text& text, const ui::RectLayout& layout) {
    return fitLabel(raster, text.text, labelStyle(text, layout), labelBox(text, layout));
}

std::vector<LabelFitReport> fitLabels(Runtime& runtime, TextRasterizer& raster) {
    std::vector<LabelFitReport> out;
    auto* ui = runtime.service<ui::UiSystem>();
    if (!ui) return out;
    for (ui::Graphic* g : ui->graphicsInDrawOrder()) {
        auto* text = dynamic_cast<ui::Text*>(g);
        if (!text || text->text.empty()) continue;
        const ui::RectLayout layout = ui::layoutOf(g->gameObject());
        if (layout.scale <= 0.0f) continue;
        // The report points to the label's object without owning it, but holds its own copy of the
        // text.
        out.push_back({&g->gameObject(), text->text, fitLabel(raster, *text, layout)});
    }
    return out;
}

}  // namespace bayline::render
