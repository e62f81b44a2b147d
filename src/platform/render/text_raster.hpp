#pragma once
// Text for the screen: lays UTF-8 text out in lines (wrapping at a width, line spacing,
// alignment) and rasterises it with the game's shipped fonts (assets/fonts/NAME.ttf).
// Glyphs come out white with their coverage in alpha, so one picture serves any colour.
//
// A font that is missing or unreadable is reported once, naming the file, and the default
// font (DejaVuSans) stands in; bold uses NAME-Bold.ttf when the font ships one.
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

private:
    struct Font;
    Font* font(const TextStyle& style);
    Font* open(const std::filesystem::path& file, int pixelSize);

    std::filesystem::path folder_;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    std::set<std::string> reported_;
};

}  // namespace bayline::render
