#include "platform/render/text_raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/log.hpp"

namespace bayline::render {

struct TextRasterizer::Font {
    TTF_Font* handle = nullptr;
    bool syntheticBold = false;   // no bold file: SDL_ttf emboldens
    ~Font() {
        if (handle) TTF_CloseFont(handle);
    }
};

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;   // beyond this a glyph atlas would not fit a texture

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the first count code points (at least one when text is not empty).
std::size_t codePointBytes(std::string_view text, int count) {
    std::size_t i = 0;
    for (int n = 0; i < text.size() && (n < count || n == 0); ++n) {
        ++i;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return i;
}

int widthOf(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Greedy word wrap of one paragraph; words longer than the width break between letters.
void wrapParagraph(TTF_Font* f, std::string_view paragraph, int wrap, std::vector<std::string>& out) {
    if (wrap <= 0) {
        out.emplace_back(paragraph);
        return;
    }
    std::string line;
    std::size_t pos = 0;
    bool any = false;
    while (pos <= paragraph.size()) {
        const std::size_t space = paragraph.find(' ', pos);
        std::string_view word = paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        pos = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (widthOf(f, candidate) <= wrap) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out.push_back(trimRight(line));
            any = true;
            line.clear();
        }
        // The word alone is too wide: cut it at the last letter that fits.
        while (!word.empty() && widthOf(f, std::string(word)) > wrap) {
            int extent = 0, count = 0;
            const std::string w(word);
            TTF_MeasureUTF8(f, w.c_str(), wrap, &extent, &count);
            const std::size_t cut = codePointBytes(word, count);
            out.emplace_back(word.substr(0, cut));
            any = true;
            word.remove_prefix(cut);
        }
        line = std::string(word);
    }
    if (!line.empty() || !any) out.push_back(trimRight(line));
}

}  // namespace

TextRasterizer::TextRasterizer(std::filesystem::path fontFolder) : folder_(std::move(fontFolder)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) log::error("render", "the font library cannot start: {}", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TextRasterizer::Font* TextRasterizer::open(const std::filesystem::path& file, int pixelSize) {
    auto key = std::make_pair(file.string(), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    if (!std::filesystem::is_regular_file(file)) return nullptr;
    TTF_Font* handle = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!handle) {
        if (reported_.insert(file.string() + "!").second)
            log::error("render", "font {} cannot be read: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
    auto font = std::make_unique<Font>();
    font->handle = handle;
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

TextRasterizer::Font* TextRasterizer::font(const TextStyle& style) {
    if (!ready_) return nullptr;
    const int px = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::string name = style.font.empty() ? std::string(kDefaultFont) : style.font;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
        if (reported_.insert(name).second) log::error("render", "\"{}\" is not a font name; using {}", name, kDefaultFont);
        return font(TextStyle{std::string(kDefaultFont), px, style.bold, style.italic, style.lineSpacing, style.align, style.wrapWidth});
    }
    Font* f = nullptr;
    bool synthetic = false;
    if (style.bold) f = open(folder_ / (name + "-Bold.ttf"), px);
    if (!f) {
        f = open(folder_ / (name + ".ttf"), px);
        synthetic = style.bold;
    }
    if (!f) {
        const auto file = folder_ / (name + ".ttf");
        if (name == kDefaultFont) {
            if (reported_.insert(file.string()).second) log::error("render", "default font {} is missing: text cannot be drawn", file.string());
            return nullptr;
        }
        if (reported_.insert(file.string()).second) log::error("render", "font {} is missing; using {}", file.string(), kDefaultFont);
        TextStyle fallback = style;
        fallback.font.clear();
        return font(fallback);
    }
    int wanted = (synthetic ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
    if (TTF_GetFontStyle(f->handle) != wanted) TTF_SetFontStyle(f->handle, wanted);
    return f;
}

Result<TextLayout> TextRasterizer::layout(std::string_view utf8, const TextStyle& style) {
    Font* f = font(style);
    if (!f) return Error{"no font can be opened"};
    TextLayout out;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t nl = utf8.find('\n', start);
        std::string_view paragraph = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrapParagraph(f->handle, paragraph, style.wrapWidth, out.lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const int skip = TTF_FontLineSkip(f->handle);
    out.lineHeight = std::max(1, static_cast<int>(std::lround(skip * std::max(0.0f, style.lineSpacing))));
    int width = 0;
    for (const std::string& line : out.lines) {
        out.widths.push_back(widthOf(f->handle, line));
        width = std::max(width, out.widths.back());
    }
    const int lines = static_cast<int>(out.lines.size());
    out.size = {width, lines > 0 ? (lines - 1) * out.lineHeight + TTF_FontHeight(f->handle) : 0};
    return out;
}

Result<Image> TextRasterizer::render(const TextLayout& layout, const TextStyle& style) {
    Font* f = font(style);
    if (!f) return Error{"no font can be opened"};
    Image image{layout.size.x, layout.size.y, {}};
    if (image.empty()) return Image{};
    // White everywhere, coverage in alpha: filtering at glyph edges then blends towards
    // white, never a dark fringe.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.widths[i] <= 0) continue;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(f->handle, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) continue;
        // SDL_ttf hands out ARGB in native order; ask for bytes R, G, B, A and read each
        // row from its pitch, which may be wider than the row.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        if (!rgba) continue;
        const int lineWidth = std::min(rgba->w, image.width);
        const int x0 = style.align == TextAlign::Left ? 0
                     : style.align == TextAlign::Centre ? (image.width - lineWidth) / 2
                                                        : image.width - lineWidth;
        const int y0 = static_cast<int>(i) * layout.lineHeight;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h && y0 + y < image.height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            std::uint8_t* dst = image.rgba.data() + (static_cast<std::size_t>(y0 + y) * image.width + x0) * 4;
            for (int x = 0; x < lineWidth; ++x) {
                // Lines closer than their height overlap: keep the stronger coverage.
                dst[x * 4 + 3] = std::max(dst[x * 4 + 3], src[x * 4 + 3]);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return image;
}

glm::ivec2 TextRasterizer::measure(std::string_view utf8, const TextStyle& style) {
    auto l = layout(utf8, style);
    return l ? l.value().size : glm::ivec2(0);
}

}  // namespace bayline::render
