#pragma once
// Text for the screen: lays UTF-8 text out in lines (wrapping at a width, line spacing,
// alignment) and rasterises it with the game's shipped fonts (assets/fonts/NAME.ttf).
// Glyphs come out white with their coverage in alpha, so one picture serves any colour.
//
// A font that is missing or unreadable is reported once, naming the file, and the default
// font (DejaVuSans) stands in; bold uses NAME-Bold.ttf when the font ships one.
//
// A character the label's font lacks is drawn by the first font of the fallback chain that
// has it (Devanagari, then the Japanese and Chinese CJK faces in the order the language
// asks for): a line is cut into runs of one font each, measured and drawn side by side.
// Each fallback face shapes with its own script (Devanagari vowel signs and conjuncts).
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/render/image.hpp"

namespace bayline::render {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    std::string font;          // asset name; empty for the default font
    int pixelSize = 14;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1.0f;  // times the font's line height
    TextAlign align = TextAlign::Left;
    int wrapWidth = 0;         // pixels a line may take before it wraps; 0 never wraps
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;   // pixels, per line
    int lineHeight = 0;        // pixels from one line's top to the next's
    glm::ivec2 size{0};        // the whole block in pixels
    int top = 0;               // pixels above the first line for fallback glyphs taller than the font
    bool brokeWord = false;    // a word wider than the wrap width was cut between letters
};

class TextRasterizer {
public:
    static constexpr std::string_view kDefaultFont = "DejaVuSans";

    explicit TextRasterizer(std::filesystem::path fontFolder);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Fails only when not even the default font can be opened.
    [[nodiscard]] Result<TextLayout> layout(std::string_view utf8, const TextStyle& style);
    // The laid-out block as white glyphs over transparent pixels; an empty image for text
    // with nothing to draw.
    [[nodiscard]] Result<Image> render(const TextLayout& layout, const TextStyle& style);
    // The block's size in pixels; zero when no font opens.
    [[nodiscard]] glm::ivec2 measure(std::string_view utf8, const TextStyle& style);

    // The language shown, as an ISO 639-1 code: "ja" draws Han characters in their Japanese
    // forms (the Japanese face before the Chinese one), any other code in the Simplified
    // Chinese forms. Call it whenever the shown language changes.
    void setLanguage(std::string_view isoCode);
    [[nodiscard]] const std::string& language() const { return language_; }
    // Changes whenever the fallback order does: caches of drawn text key on it.
    [[nodiscard]] int generation() const { return generation_; }
    // The characters of utf8 that neither the style's font nor any fallback draws, each
    // once, in order of first appearance (line breaks and tabs are not characters here).
    [[nodiscard]] std::vector<char32_t> missingGlyphs(std::string_view utf8, const TextStyle& style);

private:
    struct Font;
    struct Run;
    Font* font(const TextStyle& style);
    Font* open(const std::filesystem::path& file, int pixelSize);
    Font* fallback(std::size_t index, const TextStyle& style);
    std::vector<Run> runsOf(std::string_view line, Font* primary, const TextStyle& style);
    int widthOf(std::string_view line, Font* primary, const TextStyle& style);
    void wrapParagraph(std::string_view paragraph, Font* primary, const TextStyle& style, TextLayout& out);

    std::filesystem::path folder_;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    std::set<std::string> reported_;
    std::string language_;
    std::vector<std::size_t> fallbackOrder_;   // indices into the fallback faces
    int generation_ = 0;
};

}  // namespace bayline::render
