/*
 * Lays out and draws UTF-8 text with SDL_ttf, switching to fallback fonts for characters the
 * label's font lacks. layout() splits the text into paragraphs, wraps them into lines and measures
 * the block; render() takes that layout with the same style and fills an image with white whose
 * alpha is the glyph coverage. Both divide each line into runs of one font through runsOf(), so
 * the measured and drawn widths rest on the same split. Opened fonts are cached by file and pixel
 * size and shared by all styles, so font() and fallback() set the style on each request.
 */
#include "platform/render/text_raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/log.hpp"

namespace bayline::render {

// Owns one SDL_ttf handle and closes it. The cache in fonts_ owns the Font objects; everything
// else borrows plain pointers to them.
struct TextRasterizer::Font {
    TTF_Font* handle = nullptr;
    bool syntheticBold = false;   // no bold file: SDL_ttf emboldens
    ~Font() {
        if (handle) TTF_CloseFont(handle);
    }
};

// A stretch of a line drawn with one font; end is one past the last byte.
struct TextRasterizer::Run {
    std::size_t begin = 0, end = 0;   // bytes of the line
    Font* font = nullptr;
};

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;   // beyond this a glyph atlas would not fit a texture

// The fonts tried, in the fallback order, for a character the label's font lacks. A face
// with a script shapes its runs as that script (HarfBuzz reorders Devanagari vowel signs
// only when told the script).
struct FallbackFace {
    // The file stem without a weight: fallback() puts "-Bold" between the name and the extension
    // when it looks for the bold face.
    const char* name;
    const char* extension;
    // Null leaves the script unset when the font is opened.
    const char* script;
};
constexpr FallbackFace kFallbacks[] = {
    {"NotoSansDevanagari", ".ttf", "Deva"},
    {"NotoSansJP", ".otf", nullptr},
    {"NotoSansSC", ".otf", nullptr},
};
// Positions in kFallbacks, so they must change together with the table.
constexpr std::size_t kDevanagari = 0, kJapanese = 1, kChinese = 2;

std::vector<std::size_t> fallbackOrderFor(std::string_view isoCode) {
    const bool japanese = isoCode.substr(0, 2) == "ja";
    // The Japanese and Chinese fonts share many Han characters but draw some of them differently,
    // and the first font that has a character wins. "ja" or "ja-JP" gives the order 0, 1, 2; "zh"
    // gives 0, 2, 1.
    return {kDevanagari, japanese ? kJapanese : kChinese, japanese ? kChinese : kJapanese};
}

const char* scriptOf(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    // The bold file must get the same script as the regular one, so "NotoSansDevanagari-Bold" is
    // compared as "NotoSansDevanagari".
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, "-Bold") == 0) stem.resize(stem.size() - 5);
    for (const FallbackFace& face : kFallbacks)
        if (stem == face.name) return face.script;
    return nullptr;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at text[i], moving i past it; a malformed byte reads as U+FFFD.
char32_t decode(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead before
    // it.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead: 5, 4 or 3 of them for 1, 2 or 3 further bytes.
    // For E3 81 82 the lead gives 3, then 3 * 64 + 1 = 0xC1, then 0xC1 * 64 + 2 = 0x3042.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it and a
        // cut-off character does not swallow its neighbour.
        if (i >= text.size() || !isContinuation(static_cast<unsigned char>(text[i]))) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Byte length of the first count code points (at least one when text is not empty).
std::size_t codePointBytes(std::string_view text, int count) {
    std::size_t i = 0;
    // The n == 0 case takes one code point even for a count of 0, which wrapParagraph() relies on
    // to make progress.
    for (int n = 0; i < text.size() && (n < count || n == 0); ++n) {
        ++i;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return i;
}

int runWidth(TTF_Font* f, std::string_view text) {
    int w = 0, h = 0;
    if (text.empty()) return 0;
    // SDL_ttf wants a terminated string, and a view into a line has no terminator at its end. A
    // failed measurement counts as width 0.
    const std::string s(text);
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
}

bool provides(const TTF_Font* f, char32_t cp) { return TTF_GlyphIsProvided32(const_cast<TTF_Font*>(f), cp) != 0; }

// Characters that belong to the run before them: joiners and combining marks shape with
// their base letter, and a space inside a run of another script keeps that run whole.
bool staysWithRun(char32_t cp) {
    return cp == ' ' || cp == 0x00A0 || cp == 0x200C || cp == 0x200D || (cp >= 0x0300 && cp < 0x0370) ||
           (cp >= 0xFE00 && cp < 0xFE10);
}

// Han, kana, hangul and full-width forms are written without spaces: a line may break
// beside any of them, except before closing and after opening punctuation.
bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp < 0xA000) || (cp >= 0xAC00 && cp < 0xD7B0) || (cp >= 0xF900 && cp < 0xFB00) ||
           (cp >= 0xFF00 && cp < 0xFFF0) || cp >= 0x20000;
}
bool noBreakBefore(char32_t cp) {
    static constexpr std::u32string_view closing = U"、。，．：；！？）」』】〕〉》ー々…ゃゅょっャュョッぁぃぅぇぉァィゥェォ,.!?:;)%";
    return closing.find(cp) != std::u32string_view::npos;
}
bool noBreakAfter(char32_t cp) {
    static constexpr std::u32string_view opening = U"（「『【〔〈《(";
    return opening.find(cp) != std::u32string_view::npos;
}

// A paragraph's pieces for wrapping: the words between spaces, and within a word the
// stretches between CJK break points; joiner is what goes between a piece and the one before.
struct Piece {
    std::string_view text;
    std::string_view joiner;
};
std::vector<Piece> piecesOf(std::string_view paragraph) {
    std::vector<Piece> pieces;
    std::size_t pos = 0;
    // Runs once more when pos equals the size, so an empty paragraph gives one empty piece and a
    // trailing space gives an empty last piece. Double spaces survive inside a line the same way:
    // "a  b" becomes "a", "" and "b", each joined by a space.
    while (pos <= paragraph.size()) {
        const std::size_t space = paragraph.find(' ', pos);
        std::string_view word = paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        pos = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
        std::string_view joiner = " ";
        std::size_t from = 0, i = 0;
        char32_t before = 0;
        while (i < word.size()) {
            const std::size_t at = i;
            const char32_t cp = decode(word, i);
            // Either neighbour being CJK permits a break, and punctuation can veto it: "「日本」"
            // becomes "「日" and "本」". Testing at > 0 avoids cutting an empty piece off the front of
            // the word.
            if (at > 0 && (isCjk(before) || isCjk(cp)) && !noBreakBefore(cp) && !noBreakAfter(before)) {
                pieces.push_back({word.substr(from, at - from), joiner});
                // Later pieces of the same word had no space between them, so none may appear if
                // they end up on one line.
                joiner = "";
                from = at;
            }
            before = cp;
        }
        pieces.push_back({word.substr(from), joiner});
    }
    return pieces;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Draws a line's picture into the block, keeping the stronger coverage where lines overlap
// (lines closer than their height) and cutting what falls outside.
void blit(SDL_Surface* drawn, int x0, int y0, Image& image) {
    // SDL_ttf hands out ARGB in native order; ask for bytes R, G, B, A and read each
    // row from its pitch, which may be wider than the row.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    // The picture passed in belongs to this function and is freed even when the conversion fails,
    // so callers must not use it afterwards.
    SDL_FreeSurface(drawn);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    // A picture that starts above the image skips its hidden rows: with y0 = -3 the first row read
    // is 3, and it lands in image row 0. Columns are clipped the same way.
    for (int y = std::max(0, -y0); y < rgba->h && y0 + y < image.height; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::uint8_t* dst = image.rgba.data() + static_cast<std::size_t>(y0 + y) * image.width * 4;
        for (int x = std::max(0, -x0); x < rgba->w && x0 + x < image.width; ++x)
            dst[(x0 + x) * 4 + 3] = std::max(dst[(x0 + x) * 4 + 3], src[x * 4 + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

int alignedX(TextAlign align, int blockWidth, int lineWidth) {
    // For a line of 40 in a block of 100, left gives 0, centre 30 and right 60.
    return align == TextAlign::Left ? 0 : align == TextAlign::Centre ? (blockWidth - lineWidth) / 2 : blockWidth - lineWidth;
}

}  // namespace

TextRasterizer::TextRasterizer(std::filesystem::path fontFolder)
    : folder_(std::move(fontFolder)), fallbackOrder_(fallbackOrderFor("")) {
    ready_ = TTF_Init() == 0;
    if (!ready_) log::error("render", "the font library cannot start: {}", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed while the library is still up. Leaving this to the member's own
    // destruction would close them after TTF_Quit().
    fonts_.clear();
    if (ready_) TTF_Quit();
}

void TextRasterizer::setLanguage(std::string_view isoCode) {
    language_ = std::string(isoCode);
    auto order = fallbackOrderFor(isoCode);
    // The generation moves only when the order really changes: going from "en" to "zh" keeps the
    // same order, so text made before is still right.
    if (order != fallbackOrder_) {
        fallbackOrder_ = std::move(order);
        ++generation_;
    }
}

TextRasterizer::Font* TextRasterizer::open(const std::filesystem::path& file, int pixelSize) {
    auto key = std::make_pair(file.string(), pixelSize);
    // The cache holds each Font behind its own pointer, so a Font* handed out earlier stays valid
    // when more fonts are added.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // A missing file is not logged here, because for a bold face it is an ordinary case; the
    // callers decide what to report.
    if (!std::filesystem::is_regular_file(file)) return nullptr;
    TTF_Font* handle = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!handle) {
        // The added "!" keeps this report apart from the callers' "missing" report, which uses the
        // plain path as its key. Each is logged once per file.
        if (reported_.insert(file.string() + "!").second)
            log::error("render", "font {} cannot be read: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
    if (const char* script = scriptOf(file)) {
        // Without HarfBuzz (a library built without it) text still draws, unshaped.
        TTF_SetFontScriptName(handle, script);
        TTF_SetFontDirection(handle, TTF_DIRECTION_LTR);
    }
    auto font = std::make_unique<Font>();
    font->handle = handle;
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

namespace {

void applyStyle(TTF_Font* handle, bool syntheticBold, bool italic) {
    const int wanted = (syntheticBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // Changing the style makes SDL_ttf drop its cached glyphs, so the call is skipped when nothing
    // changes.
    if (TTF_GetFontStyle(handle) != wanted) TTF_SetFontStyle(handle, wanted);
}

}  // namespace

TextRasterizer::Font* TextRasterizer::font(const TextStyle& style) {
    if (!ready_) return nullptr;
    const int px = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::string name = style.font.empty() ? std::string(kDefaultFont) : style.font;
    // The name becomes part of a file name in the font folder, so it has to be a bare name without
    // path separators.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
        if (reported_.insert(name).second) log::error("render", "\"{}\" is not a font name; using {}", name, kDefaultFont);
        return font(TextStyle{std::string(kDefaultFont), px, style.bold, style.italic, style.lineSpacing, style.align, style.wrapWidth});
    }
    Font* f = nullptr;
    bool synthetic = false;
    // A real bold file is preferred and gets no added emboldening, which would thicken it twice.
    // Only when the regular file stands in for it is synthetic set.
    if (style.bold) f = open(folder_ / (name + "-Bold.ttf"), px);
    if (!f) {
        f = open(folder_ / (name + ".ttf"), px);
        synthetic = style.bold;
    }
    if (!f) {
        const auto file = folder_ / (name + ".ttf");
        // Ends the recursion: the retry below asks for the default font, so without this return a
        // missing default would call itself without end.
        if (name == kDefaultFont) {
            if (reported_.insert(file.string()).second) log::error("render", "default font {} is missing: text cannot be drawn", file.string());
            return nullptr;
        }
        if (reported_.insert(file.string()).second) log::error("render", "font {} is missing; using {}", file.string(), kDefaultFont);
        TextStyle fallback = style;
        fallback.font.clear();
        return font(fallback);
    }
    // Upright and italic text of one size share this handle, so the style holds only until the
    // next request for the same file and size with another style.
    applyStyle(f->handle, synthetic, style.italic);
    return f;
}

// Finds one face of kFallbacks in the label's size and weight, with the regular file emboldened
// when there is no bold one. Null means the face is missing or unreadable, and the caller goes on
// to the next in the order.
TextRasterizer::Font* TextRasterizer::fallback(std::size_t index, const TextStyle& style) {
    const FallbackFace& face = kFallbacks[index];
    const int px = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    Font* f = style.bold ? open(folder_ / (std::string(face.name) + "-Bold" + face.extension), px) : nullptr;
    const bool synthetic = style.bold && !f;
    if (!f) f = open(folder_ / (std::string(face.name) + face.extension), px);
    if (!f) {
        const auto file = folder_ / (std::string(face.name) + face.extension);
        if (reported_.insert(file.string()).second) log::error("render", "fallback font {} is missing", file.string());
        return nullptr;
    }
    applyStyle(f->handle, synthetic, style.italic);
    return f;
}

// Gives each character a font and merges neighbours with the same one. With a Latin label font,
// "Go 東京 now" becomes bytes 0 to 3 in the label's font, 3 to 10 in the fallback including the
// space after it, and 10 to 13 in the label's font again. The primary font must not be null.
std::vector<TextRasterizer::Run> TextRasterizer::runsOf(std::string_view line, Font* primary, const TextStyle& style) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t at = i;
        const char32_t cp = decode(line, i);
        Font* previous = runs.empty() ? nullptr : runs.back().font;
        Font* chosen = nullptr;
        // Asked before the primary font, which usually has a space or a mark of its own and would
        // cut the fallback run in two, so that its parts were shaped separately.
        if (previous && previous != primary && staysWithRun(cp) && provides(previous->handle, cp)) chosen = previous;
        else if (provides(primary->handle, cp)) chosen = primary;
        for (std::size_t k = 0; !chosen && k < fallbackOrder_.size(); ++k) {
            Font* f = fallback(fallbackOrder_[k], style);
            if (f && provides(f->handle, cp)) chosen = f;
        }
        if (!chosen) chosen = primary;   // drawn as the font's missing-glyph box
        if (chosen == previous) runs.back().end = i;
        else runs.push_back({at, i, chosen});
    }
    return runs;
}

int TextRasterizer::widthOf(std::string_view line, Font* primary, const TextStyle& style) {
    int width = 0;
    for (const Run& run : runsOf(line, primary, style)) width += runWidth(run.font->handle, line.substr(run.begin, run.end - run.begin));
    return width;
}

// Greedy word wrap of one paragraph; words longer than the width break between letters.
void TextRasterizer::wrapParagraph(std::string_view paragraph, Font* primary, const TextStyle& style, TextLayout& out) {
    const int wrap = style.wrapWidth;
    // A width of zero or less turns wrapping off, and the paragraph stays one line with its spaces
    // untouched.
    if (wrap <= 0) {
        out.lines.emplace_back(paragraph);
        return;
    }
    std::string line;
    bool any = false;
    for (const Piece& piece : piecesOf(paragraph)) {
        std::string_view word = piece.text;
        std::string candidate = line.empty() ? std::string(word) : line + std::string(piece.joiner) + std::string(word);
        // The whole candidate is measured again, not summed from its pieces, because kerning and
        // shaping across a join can change the width.
        if (widthOf(candidate, primary, style) <= wrap) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out.lines.push_back(trimRight(line));
            any = true;
            line.clear();
        }
        // The word alone is too wide: cut it at the last letter that fits.
        while (!word.empty() && widthOf(word, primary, style) > wrap) {
            std::size_t cut = 0;
            const auto runs = runsOf(word, primary, style);
            // With a single font SDL_ttf can count the characters that fit. It cannot do so across
            // fonts, so a mixed word is grown one code point at a time until it is too wide.
            if (runs.size() == 1) {
                int extent = 0, count = 0;
                const std::string w(word);
                TTF_MeasureUTF8(runs.front().font->handle, w.c_str(), wrap, &extent, &count);
                // The count is 0 when even the first letter is too wide. One code point is taken
                // all the same, or the loop would never shorten the word.
                cut = codePointBytes(word, count);
            } else {
                cut = codePointBytes(word, 1);
                while (cut < word.size()) {
                    const std::size_t next = cut + codePointBytes(word.substr(cut), 1);
                    if (widthOf(word.substr(0, next), primary, style) > wrap) break;
                    cut = next;
                }
            }
            out.lines.emplace_back(word.substr(0, cut));
            out.brokeWord = true;
            any = true;
            // With letters 10 wide and a wrap width of 20, "abcde" puts out "ab" and "cd", and "e"
            // stays behind to start the next line.
            word.remove_prefix(cut);
        }
        line = std::string(word);
    }
    // An empty paragraph still yields one empty line, which keeps blank lines in the text. If
    // cutting used up the last word entirely, any prevents an extra blank line.
    if (!line.empty() || !any) out.lines.push_back(trimRight(line));
}

Result<TextLayout> TextRasterizer::layout(std::string_view utf8, const TextStyle& style) {
    Font* f = font(style);
    if (!f) return Error{"no font can be opened"};
    TextLayout out;
    std::size_t start = 0;
    // The comparison lets a final line break count: "a\n" gives "a" and an empty line, and empty
    // text gives one empty line with the height of the font.
    while (start <= utf8.size()) {
        const std::size_t nl = utf8.find('\n', start);
        std::string_view paragraph = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Text with CRLF line ends would otherwise carry the carriage return into the line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrapParagraph(paragraph, f, style, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const int skip = TTF_FontLineSkip(f->handle);
    // A line skip of 20 with a spacing of 1.25 gives 25. Negative spacing counts as 0, and the
    // result is at least one pixel.
    out.lineHeight = std::max(1, static_cast<int>(std::lround(skip * std::max(0.0f, style.lineSpacing))));
    int width = 0, below = 0;
    for (const std::string& line : out.lines) {
        out.widths.push_back(widthOf(line, f, style));
        width = std::max(width, out.widths.back());
        // A fallback font may reach higher or lower than the label's own: the block grows
        // to hold it, on the same baselines.
        for (const Run& run : runsOf(line, f, style)) {
            if (run.font == f) continue;
            out.top = std::max(out.top, TTF_FontAscent(run.font->handle) - TTF_FontAscent(f->handle));
            // Descents are negative in SDL_ttf, so the label's font is the minuend: -5 for it and
            // -8 for the fallback makes 3 more pixels below. Ascents of 18 and 22 likewise make a
            // top of 4.
            below = std::max(below, TTF_FontDescent(f->handle) - TTF_FontDescent(run.font->handle));
        }
    }
    const int lines = static_cast<int>(out.lines.size());
    // The last line counts with its full font height, not the line height. Two lines at 25 apart
    // with a font height of 24, top 4 and below 3 make 25 + 24 + 4 + 3 = 56.
    out.size = {width, lines > 0 ? (lines - 1) * out.lineHeight + TTF_FontHeight(f->handle) + out.top + below : 0};
    return out;
}

Result<Image> TextRasterizer::render(const TextLayout& layout, const TextStyle& style) {
    Font* f = font(style);
    if (!f) return Error{"no font can be opened"};
    Image image{layout.size.x, layout.size.y, {}};
    // Having nothing to draw is no failure: the caller gets an empty image, and the error is kept
    // for a font that cannot be opened.
    if (image.empty()) return Image{};
    // White everywhere, coverage in alpha: filtering at glyph edges then blends towards
    // white, never a dark fringe.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // SDL_ttf refuses to draw text without width. The line still takes up its space, since y0
        // comes from its index.
        if (layout.widths[i] <= 0) continue;
        const std::string& line = layout.lines[i];
        const int y0 = layout.top + static_cast<int>(i) * layout.lineHeight;
        const auto runs = runsOf(line, f, style);
        if (runs.size() == 1) {
            // One font: placed by the picture's own width, as SDL_ttf drew it.
            TTF_Font* handle = runs.front().font->handle;
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(handle, line.c_str(), white);
            if (!drawn) continue;
            // A picture can come out wider than the block. Limiting its width keeps the start at 0
            // or more, so any excess is cut at the right and not at the beginning of the text.
            const int x0 = alignedX(style.align, image.width, std::min(drawn->w, image.width));
            // Puts the picture's baseline on that of the label's font. With ascents of 18 and 22
            // and a top of 4, the first line's fallback picture starts at 4 + 18 - 22 = 0.
            blit(drawn, x0, y0 + TTF_FontAscent(f->handle) - TTF_FontAscent(handle), image);
            continue;
        }
        int x = alignedX(style.align, image.width, std::min(layout.widths[i], image.width));
        for (const Run& run : runs) {
            const std::string text = line.substr(run.begin, run.end - run.begin);
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.font->handle, text.c_str(), white);
            const int advance = runWidth(run.font->handle, text);
            if (drawn) blit(drawn, x, y0 + TTF_FontAscent(f->handle) - TTF_FontAscent(run.font->handle), image);
            // Moves on by the measured width, even when the run could not be drawn, so the runs
            // after it keep the places the layout gave them.
            x += advance;
        }
    }
    return image;
}

glm::ivec2 TextRasterizer::measure(std::string_view utf8, const TextStyle& style) {
    auto l = layout(utf8, style);
    // A failed layout is reported as size 0 by 0, so callers cannot tell it from text without
    // extent.
    return l ? l.value().size : glm::ivec2(0);
}

std::vector<char32_t> TextRasterizer::missingGlyphs(std::string_view utf8, const TextStyle& style) {
    std::vector<char32_t> missing;
    Font* f = font(style);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = decode(utf8, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        // The label's font may be null here; the fallbacks are then still tried.
        bool drawn = f && provides(f->handle, cp);
        for (std::size_t k = 0; !drawn && k < fallbackOrder_.size(); ++k) {
            Font* fb = fallback(fallbackOrder_[k], style);
            drawn = fb && provides(fb->handle, cp);
        }
        // Each missing character is listed once, in the order of first appearance.
        if (!drawn && std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
    return missing;
}

}  // namespace bayline::render
