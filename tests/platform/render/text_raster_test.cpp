/*
 * Checks how text is split into lines, measured and drawn. A test builds a style, lays text out
 * with it, and passes the layout with the same style to the renderer when it needs pixels. Widths
 * to wrap at are mostly taken from an unwrapped layout, so the tests do not hang on exact font
 * metrics. The last tests cover a missing font and a folder with no fonts.
 */
#include <gtest/gtest.h>

#include "platform/render/text_raster.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::render {
namespace {

class TextLayouts : public ::testing::Test {
protected:
    TextRasterizer text{std::filesystem::path(BAYLINE_ASSET_DIR) / "fonts"};
    TextStyle style(int wrap = 0) {
        TextStyle s;
        s.pixelSize = 20;
        s.wrapWidth = wrap;
        return s;
    }
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded here and
    // an empty layout is returned.
    TextLayout layout(std::string_view utf8, const TextStyle& s) {
        auto l = text.layout(utf8, s);
        EXPECT_TRUE(l) << (l ? "" : l.error());
        return l ? l.value() : TextLayout{};
    }
};

TEST_F(TextLayouts, LinesWrapAtWordsWithinTheWidth) {
    const TextLayout one = layout("Park it. Don't wreck it.", style());
    ASSERT_EQ(one.lines.size(), 1u);
    // Half the unwrapped width cannot hold the text, so at least two lines must come out.
    const int wrap = one.size.x / 2;
    const TextLayout wrapped = layout("Park it. Don't wreck it.", style(wrap));
    ASSERT_GE(wrapped.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
        EXPECT_LE(wrapped.widths[i], wrap) << wrapped.lines[i];
        EXPECT_NE(wrapped.lines[i].back(), ' ');
        // The space at a wrap is dropped from the line, so putting one back between lines must
        // restore the text exactly.
        joined += (i ? " " : "") + wrapped.lines[i];
    }
    EXPECT_EQ(joined, "Park it. Don't wreck it.");
    EXPECT_GT(wrapped.size.y, one.size.y);
}

TEST_F(TextLayouts, AWordWiderThanTheLineBreaksBetweenLettersNeverInsideOne) {
    // Two-byte letters: a cut inside one would leave a broken byte sequence behind.
    const std::string word = "ÄÖÜäöüÄÖÜäöüÄÖÜäöü";
    const TextLayout l = layout(word, style(60));
    ASSERT_GE(l.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.widths[i], 60);
        // Each letter takes two bytes in UTF-8, so an odd byte count would mean a letter was cut
        // in half.
        EXPECT_EQ(l.lines[i].size() % 2, 0u) << "line " << i;
        joined += l.lines[i];
    }
    EXPECT_EQ(joined, word);
}

TEST_F(TextLayouts, NewlinesEmptyLinesAndLineSpacingShapeTheBlock) {
    const TextLayout l = layout("a\n\nb", style());
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1], "");
    TextStyle spaced = style();
    spaced.lineSpacing = 2.0f;
    const TextLayout far = layout("a\n\nb", spaced);
    EXPECT_EQ(far.lineHeight, 2 * l.lineHeight);
    // Three rows of doubled height must add more than one plain row to the block.
    EXPECT_GT(far.size.y, l.size.y + l.lineHeight);
}

TEST_F(TextLayouts, RenderedGlyphsAreWhiteCoverageAlignedInTheirBlock) {
    TextStyle right = style();
    right.align = TextAlign::Right;
    const TextLayout l = layout("i\nWWWW", right);
    auto image = text.render(l, right);
    ASSERT_TRUE(image) << image.error();
    ASSERT_EQ(image.value().width, l.size.x);
    ASSERT_EQ(image.value().height, l.size.y);
    // The short first line sits at the right end of its row; its left half stays empty.
    int leftInk = 0, rightInk = 0;
    // Only the first row is scanned, the one holding the "i"; "WWWW" sets the block's width.
    // Colour must be 255 even where nothing is drawn, as alpha alone carries the shape.
    for (int y = 0; y < l.lineHeight; ++y)
        for (int x = 0; x < image.value().width; ++x) {
            const glm::u8vec4 p = image.value().at(x, y);
            EXPECT_EQ(p.r, 255);
            (x < image.value().width / 2 ? leftInk : rightInk) += p.a > 128;
        }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 5);
    EXPECT_TRUE(text.render(layout("", style()), style()).value().empty());
}

TEST_F(TextLayouts, BoldUsesTheBoldFontAndAMissingFontFallsBackWithOneReport) {
    TextStyle bold = style();
    bold.bold = true;
    EXPECT_GT(text.measure("Accelerate", bold).x, text.measure("Accelerate", style()).x);

    // Has to exist before the first measurement with the missing font, or the report would go
    // uncounted.
    test::LogRecorder log;
    TextStyle missing = style();
    missing.font = "NoSuchFont";
    {
        test::ExpectLogError expected;
        EXPECT_EQ(text.measure("Accelerate", missing), text.measure("Accelerate", style()));
        EXPECT_EQ(text.measure("Brake", missing), text.measure("Brake", style()));
    }
    int reports = 0;
    // Adds one for each message naming the file; two measurements must still give a single report.
    for (const auto& m : log.messages) reports += m.text.find("NoSuchFont.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(TextRasterizer, WithoutAnyFontItReportsInsteadOfDrawing) {
    test::TempDir empty;
    TextRasterizer text(empty.path());
    test::ExpectLogError expected;
    EXPECT_FALSE(text.layout("Menu", TextStyle{}));
    // A size has no room for an error, so failure shows as zero by zero.
    EXPECT_EQ(text.measure("Menu", TextStyle{}), glm::ivec2(0));
}

}  // namespace
}  // namespace bayline::render
