/*
 * Draws the UI over the current frame in two stages: elements are first turned into quads on the
 * CPU, then uploaded and drawn together. drawUi sets the GL state and walks the graphics;
 * drawImage and drawTextBlock work out the vertices, and queueUiQuad appends them to uiBatch_ with
 * a matching record in uiDraws_. Nothing is sorted, so the order of queueing decides what lies on
 * top. Text passes through two caches, one of fitted label sizes and one of rasterised textures,
 * both keyed by style and text. submitUi needs the vertex array that drawUi binds, and empties
 * both lists for the next pass.
 */
#include "platform/render/gl_api.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/gl_backend.hpp"
#include "platform/render/label_fit.hpp"
#include "platform/render/text_raster.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::render::gl {

namespace {

constexpr int kDefaultGuiFontSize = 14;   // pixels, for labels that name no size
constexpr std::size_t kMaxLabelSizes = 4096;   // fitted sizes kept before the cache starts again

// Everything of a style that changes the drawn text, and the fallback order it drew with.
std::string styleKey(const TextStyle& style, int generation) {
    // The newline closes the style part, so callers can append a box or the text itself. With the
    // generation in the key, a change of fallback order misses the old entries and the text is
    // laid out afresh.
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}\n", style.font, style.pixelSize, style.bold, style.italic, style.lineSpacing,
                       style.wrapWidth, static_cast<int>(style.align), generation);
}

// Rounded corners in canvas units: buttons are clearly rounded, long thin bars (slider
// tracks and fills) are pills, other plain panels softly rounded.
float cornerRadius(const ui::Image& image, glm::vec2 size) {
    // A 200 by 20 bar is longer than 4 * 20, so its radius is 10, half its height. A 160 by 40
    // button is exactly 4 to 1 and no pill: it gets 40 * 0.28 = 11.2. A 300 by 200 panel would get
    // 40 but is held at 10.
    const float shortSide = std::min(size.x, size.y);
    if (std::max(size.x, size.y) > 4.0f * shortSide) return shortSide * 0.5f;
    if (image.gameObject().getComponent<ui::Selectable>()) return std::min(shortSide * 0.28f, 18.0f);
    return std::min(shortSide * 0.2f, 10.0f);
}

}  // namespace

// Queues a plain textured rectangle given in an element's own units. The matrix is applied here,
// so the vertices are already in screen pixels and elements with different transforms can share
// one buffer. The caller fills in program, texture and colour; queueUiQuad sets the first vertex.
void Backend::drawUiQuad(const glm::mat3& screenFromLocal, glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin, glm::vec2 uvMax,
                         const UiDraw& state) {
    const glm::vec2 corners[4] = {{localMin.x, localMin.y}, {localMax.x, localMin.y}, {localMax.x, localMax.y}, {localMin.x, localMax.y}};
    const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    float data[6 * 6];
    // The triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2, so corners and
    // uvs must both go round the rectangle in the same order.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 local = corners[order[i]];
        const glm::vec3 screen = screenFromLocal * glm::vec3(local, 1.0f);
        // Each vertex is six floats: screen position, offset from the element's centre, then uv.
        // drawImage writes the same layout, and queueUiQuad counts vertices by it.
        float* v = data + i * 6;
        v[0] = screen.x;
        v[1] = screen.y;
        v[2] = 0.0f;   // no rounded edge: the distance field is unused
        v[3] = 0.0f;
        v[4] = uvs[order[i]].x;
        v[5] = uvs[order[i]].y;
    }
    queueUiQuad(state, data);
}

// Picks the shader variant by two bits, rounded as 1 and fill as 2, so a filled image with square
// corners uses index 2. A variant is built when it is first asked for. One marked failed is not
// tried again, and index 3, which has both features, stands in for it.
UiProgram* Backend::uiVariant(bool rounded, bool fill) {
    UiProgram* p = &uiVariants_[(fill ? 2 : 0) + (rounded ? 1 : 0)];
    if (!p->program && !p->failed)
        if (auto r = buildUi(*p, rounded, fill); !r) log::error("render", "{}; drawing the UI with the full shader", r.error());
    return p->failed ? &uiVariants_[3] : p;
}

// The state is taken by value because its first vertex is filled in here, before the vertices are
// appended. With two quads queued the batch holds 72 floats, so the third starts at vertex 12.
void Backend::queueUiQuad(UiDraw state, const float (&vertices)[6 * 6]) {
    state.first = static_cast<int>(uiBatch_.size() / 6);
    uiBatch_.insert(uiBatch_.end(), std::begin(vertices), std::end(vertices));
    uiDraws_.push_back(state);
}

// Draws the queued quads in order, one draw call each, and changes program or texture only when
// the next quad needs another one.
void Backend::submitUi() {
    if (uiDraws_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.get());
    // Fresh storage each pass, so the upload never waits for last frame's drawing.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch_.size() * sizeof(float)), uiBatch_.data(), GL_STREAM_DRAW);
    // Both start at values no queued quad should have, so the first one sets its program and
    // texture whatever was bound before. This matters because textTexture binds textures while
    // quads are being queued.
    const UiProgram* program = nullptr;
    unsigned texture = 0;
    for (const UiDraw& d : uiDraws_) {
        if (d.program != program) {
            program = d.program;
            glUseProgram(program->program.get());
            // A uniform keeps its value in its program, so the screen size is set once per program
            // and pass, even when the loop switches back and forth between programs.
            if (program->uiPass != uiPass_) {
                d.program->uiPass = uiPass_;
                glUniform2f(program->screen, uiScreen_.x, uiScreen_.y);
            }
        }
        if (d.texture != texture) {
            texture = d.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        // These are set for every quad, since the program still holds the values of the last quad
        // it drew. GL ignores a uniform at location -1, which is what it reports for one a program
        // does not have.
        glUniform4f(program->color, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
        glUniform2f(program->half, d.half.x, d.half.y);
        glUniform1f(program->radius, d.radius);
        glUniform1f(program->softness, d.softness);
        glUniform1f(program->gradient, d.gradient);
        glUniform1i(program->fill, d.fill);
        if (d.fill != 0) glUniform3f(program->fillParams, d.fillParams.x, d.fillParams.y, d.fillParams.z);
        glDrawArrays(GL_TRIANGLES, d.first, 6);
    }
    // Both lists are cleared together, as the vertex numbers in uiDraws_ point into uiBatch_.
    uiDraws_.clear();
    uiBatch_.clear();
}

// Runs one UI pass: sets the state, queues the graphics and then the immediate labels, which
// therefore lie on top, and submits. Without a UI service nothing is queued and only the state
// changes take place.
void Backend::drawUi(glm::ivec2 screen) {
    auto* ui = runtime_.service<ui::UiSystem>();
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A new pass number makes submitUi send the screen size again to each program it uses.
    ++uiPass_;
    uiScreen_ = glm::vec2(screen);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_.get());
    if (ui) {
        for (ui::Graphic* g : ui->graphicsInDrawOrder()) {
            const ui::RectLayout layout = ui::layoutOf(g->gameObject());
            if (auto* image = dynamic_cast<ui::Image*>(g)) drawImage(*image, layout);
            else if (auto* text = dynamic_cast<ui::Text*>(g)) drawText(*text, layout);
        }
        drawImmediateLabels(screen);
    }
    submitUi();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // glClear leaves the depth buffer alone while depth writes are off, so they must be on again
    // before the next depth clear.
    glDepthMask(GL_TRUE);
}

// Queues an image as one quad, with a shadow quad before it if it is a control. Fully transparent
// images and empty rectangles stop at the first check, which also keeps the uv division below from
// dividing by zero.
void Backend::drawImage(const ui::Image& image, const ui::RectLayout& layout) {
    const Color colour = image.drawnColor();
    glm::vec2 lo = layout.localRect.min(), hi = layout.localRect.max();
    if (colour.a <= 0.0f || hi.x <= lo.x || hi.y <= lo.y) return;
    const float s = layout.scale;
    const glm::mat3& m = layout.screenFromLocal;

    // An image with neither texture nor sprite is a plain panel: the white texture lets its colour
    // through unchanged, and only this kind gets rounded corners.
    GLuint texture = white_.get();
    float radius = 0.0f;
    if (image.texture || !image.sprite.empty()) {
        glm::ivec2 size(1);
        if (image.texture) {
            texture = textureFor(image.texture, missing_.get());
            size = {image.texture->width(), image.texture->height()};
        } else {
            texture = spriteTexture(image.sprite, &size);
        }
        if (image.preserveAspect && size.x > 0 && size.y > 0) {
            // Fit the sprite inside the rectangle, centred, keeping its shape.
            const glm::vec2 box = hi - lo;
            // The smaller ratio wins. A 64 by 64 sprite in a 200 by 100 box gets min(3.125,
            // 1.5625), is shown at 100 by 100 and starts 50 units in from the left.
            const float fit = std::min(box.x / size.x, box.y / size.y);
            const glm::vec2 shown = glm::vec2(size) * fit;
            lo += (box - shown) * 0.5f;
            hi = lo + shown;
        }
    } else {
        radius = cornerRadius(image, hi - lo);
    }
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 half = (hi - lo) * 0.5f;
    // Only a selectable without a picture counts as a control and gets the shadow and the
    // gradient; a sprite is drawn as it is.
    const bool isControl = image.sprite.empty() && !image.texture && image.gameObject().getComponent<ui::Selectable>() != nullptr;
    const bool filled = image.type == ui::ImageType::Filled;

    // Queues one layer of the image. The pad widens the quad but not the half size, which leaves
    // room outside the shape for a soft edge to fade. The offset moves only the screen position,
    // so the shape keeps its form and shifts as a whole.
    auto draw = [&](glm::vec2 offset, float pad, Color c, float softness, float gradient, unsigned tex, int fill) {
        UiDraw state;
        // Square, hard-edged quads (sprites) take the variant without the rounded edge.
        state.program = uiVariant(radius > 0.0f || softness > 0.0f, filled);
        state.texture = tex;
        state.colour = {c.r, c.g, c.b, c.a};
        state.half = half * s;
        state.radius = radius * s;
        state.softness = softness;
        state.gradient = gradient;
        state.fill = fill;
        if (fill != 0)
            state.fillParams = {std::clamp(image.fillAmount, 0.0f, 1.0f), static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f};
        // Local coordinates go to the shader in pixels from the centre; the quad's corners
        // are turned back into the element's units for the transform.
        const glm::vec2 qlo = lo - glm::vec2(pad), qhi = hi + glm::vec2(pad);
        // Without a pad this runs from 0 to 1. With a pad it goes past both ends, which does not
        // show on the shadow, as that uses the white texture.
        const glm::vec2 uvLo = (qlo - lo) / (hi - lo), uvHi = (qhi - lo) / (hi - lo);
        const glm::vec2 corners[4] = {{qlo.x, qlo.y}, {qhi.x, qlo.y}, {qhi.x, qhi.y}, {qlo.x, qhi.y}};
        const glm::vec2 uvs[4] = {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}};
        float data[6 * 6];
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            const glm::vec2 p = corners[order[i]];
            const glm::vec3 screen = m * glm::vec3(p + offset, 1.0f);
            float* v = data + i * 6;
            v[0] = screen.x;
            v[1] = screen.y;
            // Measured from the unshifted centre and scaled to pixels, the same unit as half and
            // radius.
            v[2] = (p.x - centre.x) * s;
            v[3] = (p.y - centre.y) * s;
            v[4] = uvs[order[i]].x;
            v[5] = uvs[order[i]].y;   // sprites are uploaded bottom row first
        }
        queueUiQuad(state, data);
    };

    // A soft shadow under buttons lifts them off what lies behind.
    if (isControl) draw({0.0f, -3.0f}, 8.0f, Color{0.0f, 0.0f, 0.0f, 0.28f * colour.a}, 5.0f * s, 0.0f, white_.get(), 0);
    // The fill method is raised by one so that 0 can mean no fill. The shadow passes 0, and so is
    // never cut to the fill amount.
    draw({0.0f, 0.0f}, 0.0f, colour, 0.0f, isControl ? 0.07f : 0.0f, texture, filled ? static_cast<int>(image.fillMethod) + 1 : 0);
}

// Returns the texture for a text in a style, rasterising it on first use, or null when there is
// nothing to draw.
TextTexture* Backend::textTexture(const std::string& text, const TextStyle& style) {
    std::string key = styleKey(style, text_.generation());
    key += text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture entry;
        auto layout = text_.layout(text, style);
        if (layout) {
            auto image = text_.render(layout.value(), style);
            if (image && !image.value().empty()) {
                entry.texture = makeTexture();
                entry.size = {image.value().width, image.value().height};
                entry.lineHeight = layout.value().lineHeight;
                entry.lines = static_cast<int>(layout.value().lines.size());
                entry.top = layout.value().top;
                glBindTexture(GL_TEXTURE_2D, entry.texture.get());
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.size.x, entry.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             image.value().rgba.data());
                // There are no mipmaps, and GL's default minifying filter expects them; without
                // this line the texture would be incomplete.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            }
        }
        // An entry is stored even when layout or rendering failed. Its empty texture makes later
        // calls return null at once instead of trying again every frame.
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Places a rasterised text in a rectangle by its anchor and queues it, with a shadow for light
// text. unitsPerPixel turns the picture's pixels into the rectangle's units.
void Backend::drawTextBlock(const std::string& text, const TextStyle& style, int anchor, glm::vec2 rectMin, glm::vec2 rectSize,
                            const glm::mat3& screenFromLocal, float unitsPerPixel, glm::vec4 colour, bool truncate) {
    TextTexture* tt = textTexture(text, style);
    if (!tt) return;
    // Lines below the rectangle are dropped (the first line always shows).
    int shownPx = tt->size.y;
    if (truncate && tt->size.y * unitsPerPixel > rectSize.y + 0.5f && tt->lines > 1) {
        // Only whole lines are kept. A rectangle 50 pixels high with lines of 20 holds 2; with a
        // top of 2 the picture is cut after 2 + 2 * 20 = 42 rows.
        const int fit = std::max(1, static_cast<int>(std::floor(rectSize.y / unitsPerPixel / tt->lineHeight)));
        shownPx = std::min(tt->size.y, tt->top + fit * tt->lineHeight);
    }
    const glm::vec2 block(tt->size.x * unitsPerPixel, shownPx * unitsPerPixel);
    // Anchors count along the rows from the top left, so 5 is column 2, row 1: right edge, middle
    // height. Because y grows upwards, the top row is placed from the rectangle's upper edge.
    const int column = anchor % 3, row = anchor / 3;
    glm::vec2 lo;
    lo.x = column == 0 ? rectMin.x : column == 1 ? rectMin.x + (rectSize.x - block.x) * 0.5f : rectMin.x + rectSize.x - block.x;
    lo.y = row == 0 ? rectMin.y + rectSize.y - block.y : row == 1 ? rectMin.y + (rectSize.y - block.y) * 0.5f : rectMin.y;
    // Unrotated text lands on whole pixels, so glyphs stay as sharp as they were drawn.
    if (screenFromLocal[1][0] == 0.0f && screenFromLocal[0][1] == 0.0f && screenFromLocal[0][0] > 0.0f && screenFromLocal[1][1] > 0.0f) {
        const glm::vec3 at = screenFromLocal * glm::vec3(lo, 1.0f);
        // The shift to the nearest pixel is divided by the scale to get back to units: at scale 2,
        // a left edge at pixel 10.3 moves by -0.15 units.
        lo += (glm::round(glm::vec2(at)) - glm::vec2(at)) / glm::vec2(screenFromLocal[0][0], screenFromLocal[1][1]);
    }
    const glm::vec2 hi = lo + block;
    UiDraw state;
    state.program = uiVariant(false, false);
    state.texture = tt->texture.get();
    // The picture's first row is its top line: v runs from 0 at the top down to the cut.
    const glm::vec2 uvLo(0.0f, static_cast<float>(shownPx) / tt->size.y), uvHi(1.0f, 0.0f);
    // Light text gets a faint shadow, so it stays readable over a bright sky.
    const float lightness = colour.r * 0.3f + colour.g * 0.6f + colour.b * 0.1f;
    if (lightness > 0.6f && colour.a > 0.5f) {
        // The shadow falls one pixel right and down, and further for large text: size 56 gives two
        // pixels.
        const glm::vec2 offset = glm::vec2(1.0f, -1.0f) * std::max(1.0f, std::round(style.pixelSize / 28.0f)) * unitsPerPixel;
        state.colour = {0.0f, 0.0f, 0.0f, 0.35f * colour.a};
        drawUiQuad(screenFromLocal, lo + offset, hi + offset, uvLo, uvHi, state);
    }
    state.colour = colour;
    drawUiQuad(screenFromLocal, lo, hi, uvLo, uvHi, state);
}

// Draws a label at the size fitLabel finds for its box. The scale check also guards the division
// by the scale below.
void Backend::drawText(const ui::Text& text, const ui::RectLayout& layout) {
    const Color c = text.drawnColor();
    const ui::Rect& r = layout.localRect;
    if (text.text.empty() || c.a <= 0.0f || layout.scale <= 0.0f) return;
    TextStyle style = labelStyle(text, layout);
    const LabelBox box = labelBox(text, layout);
    // Fitting lays the text out at several sizes: done once per text, style and box.
    std::string key = fmt::format("{}{}|{}|{}|{}", styleKey(style, text_.generation()), box.pixels.x, box.pixels.y, box.wraps,
                                  box.truncates);
    key += text.text;
    auto it = labelSizes_.find(key);
    if (it == labelSizes_.end()) {
        // Clearing invalidates the iterator from the search, but the next line assigns it anew.
        if (labelSizes_.size() > kMaxLabelSizes) labelSizes_.clear();
        it = labelSizes_.emplace(std::move(key), fitLabel(text_, text.text, style, box).pixelSize).first;
    }
    style.pixelSize = it->second;
    drawTextBlock(text.text, style, static_cast<int>(text.alignment), r.min(), r.size(), layout.screenFromLocal, 1.0f / layout.scale,
                  {c.r, c.g, c.b, c.a}, box.truncates);
}

// Draws the immediate GUI labels straight in screen pixels, hence the identity matrix and one unit
// per pixel. They are neither shrunk to fit nor cut at the bottom.
void Backend::drawImmediateLabels(glm::ivec2 screen) {
    const auto* ui = runtime_.service<ui::UiSystem>();
    if (!ui) return;
    for (const ui::GuiLabel& label : ui->gui().drawnLabels()) {
        if (label.text.empty()) continue;
        TextStyle style;
        style.font = label.style.font;
        style.pixelSize = label.style.fontSize > 0 ? label.style.fontSize : kDefaultGuiFontSize;
        const int anchor = static_cast<int>(label.style.alignment);
        style.align = alignOf(label.style.alignment);
        style.wrapWidth = std::max(1, static_cast<int>(label.rect.width));
        // GUI rectangles count from the top left; the screen from the bottom left.
        const glm::vec2 rectMin(label.rect.x, static_cast<float>(screen.y) - label.rect.y - label.rect.height);
        const Color& c = label.style.textColor;
        drawTextBlock(label.text, style, anchor, rectMin, {label.rect.width, label.rect.height}, glm::mat3(1.0f), 1.0f,
                      {c.r, c.g, c.b, c.a}, false);
    }
}

}  // namespace bayline::render::gl
