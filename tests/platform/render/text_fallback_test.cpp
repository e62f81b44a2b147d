// Characters the label's font lacks: drawn by the fallback fonts, shaped by their script,
// Han in the shown language's forms, and wrapped where a line of CJK text may break. The
// CJK texts here use what the CJK faces always hold (kana, CJK punctuation, full-width forms
// and 直), whatever the language tables they were cut for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/text_raster.hpp"

namespace bayline::render {
namespace {

class TextFallback : public ::testing::Test {
protected:
    TextRasterizer text{std::filesystem::path(BAYLINE_ASSET_DIR) / "fonts"};
    static TextStyle style(int wrap = 0, bool bold = false) {
        TextStyle s;
        s.pixelSize = 32;
        s.wrapWidth = wrap;
        s.bold = bold;
        return s;
    }
    TextLayout layout(std::string_view utf8, const TextStyle& s) {
        auto l = text.layout(utf8, s);
        EXPECT_TRUE(l) << (l ? "" : l.error());
        return l ? l.value() : TextLayout{};
    }
    Image draw(std::string_view utf8, const TextStyle& s = style()) {
        auto image = text.render(layout(utf8, s), s);
        EXPECT_TRUE(image) << (image ? "" : image.error());
        return image ? image.value() : Image{};
    }
};

int ink(const Image& image, int x0, int x1) {
    int sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) sum += image.at(x, y).a;
    return sum;
}

// How much of the small picture's ink the big one covers with the small one placed at x.
long overlap(const Image& big, const Image& small, int x) {
    long sum = 0;
    for (int y = 0; y < std::min(big.height, small.height); ++y)
        for (int sx = 0; sx < small.width; ++sx)
            if (x + sx >= 0 && x + sx < big.width) sum += std::min(big.at(x + sx, y).a, small.at(sx, y).a);
    return sum;
}

TEST_F(TextFallback, EveryScriptOfTheTablesDrawsAndOnlyUnshippedCharactersAreMissing) {
    struct Case {
        const char* text;
        bool bold;
        std::u32string missing;
    };
    const Case cases[] = {
        {"Größe Çağ İyi ışık Жми газ", false, U""},
        {"स्तर 5 पूरा किया", false, U""},
        {"स्तर 5 पूरा किया", true, U""},
        {"レベル 5 です。", false, U""},
        {"直「ＯＫ」", true, U""},
        {"OK 한국 \U00010348 한", false, U"한국\U00010348"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> missing = text.missingGlyphs(c.text, style(0, c.bold));
        EXPECT_EQ(std::u32string(missing.begin(), missing.end()), c.missing) << c.text;
        // Every visible character leaves ink: the block has no blank stretch wider than a space.
        const Image image = draw(c.text, style(0, c.bold));
        ASSERT_FALSE(image.empty()) << c.text;
        int blank = 0, longestBlank = 0;
        for (int x = 0; x < image.width; ++x) {
            blank = ink(image, x, x + 1) == 0 ? blank + 1 : 0;
            longestBlank = std::max(longestBlank, blank);
        }
        EXPECT_LT(longestBlank, 32) << c.text;
    }
}

TEST_F(TextFallback, DevanagariIsShapedConjunctsJoinAndTheShortISignStandsBeforeItsConsonant) {
    // क्ष is one conjunct glyph, far narrower than क् and ष side by side.
    const int conjunct = layout("क्ष", style()).size.x;
    EXPECT_LT(conjunct, layout("क्", style()).size.x + layout("ष", style()).size.x - 8);

    // कि is written क then ि but the sign is drawn first: the consonant's picture lines
    // up with the right end of the pair, not with its left.
    const Image pair = draw("कि"), consonant = draw("क");
    ASSERT_GT(pair.width, consonant.width);
    const long atRight = overlap(pair, consonant, pair.width - consonant.width);
    const long atLeft = overlap(pair, consonant, 0);
    EXPECT_GT(atRight, atLeft * 3 / 2) << "right " << atRight << " left " << atLeft;
}

TEST_F(TextFallback, TheLanguageChoosesTheHanFormsAndEveryChangeOfOrderIsNew) {
    const int start = text.generation();
    text.setLanguage("ja");
    const int japanese = text.generation();
    EXPECT_NE(japanese, start);
    text.setLanguage("ja");
    EXPECT_EQ(text.generation(), japanese);
    EXPECT_EQ(text.language(), "ja");
    const Image ja = draw("直");
    text.setLanguage("zh");
    EXPECT_NE(text.generation(), japanese);
    const Image zh = draw("直");
    ASSERT_EQ(ja.width * ja.height, zh.width * zh.height);
    EXPECT_NE(ja.rgba, zh.rgba);
    const int chinese = text.generation();
    text.setLanguage("de");   // any other language keeps the Chinese forms: nothing to redraw
    EXPECT_EQ(text.generation(), chinese);
}

TEST_F(TextFallback, CjkTextWithoutSpacesWrapsBetweenCharactersNeverBeforeClosingPunctuation) {
    const std::string sentence = "くるまをスペースにとめてください。ほかのくるまにぶつからないように。";
    const TextLayout one = layout(sentence, style());
    ASSERT_EQ(one.lines.size(), 1u);
    const int wrap = one.size.x / 3;
    const TextLayout wrapped = layout(sentence, style(wrap));
    ASSERT_GE(wrapped.lines.size(), 3u);
    EXPECT_FALSE(wrapped.brokeWord);
    std::string joined;
    for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
        EXPECT_LE(wrapped.widths[i], wrap) << wrapped.lines[i];
        EXPECT_NE(wrapped.lines[i].rfind("。", 0), 0u) << "line " << i << " starts with a full stop";
        joined += wrapped.lines[i];
    }
    EXPECT_EQ(joined, sentence);

    // A line of Latin and Devanagari runs wraps at its spaces within the width too.
    const std::string mixed = "Level 5 स्तर पूरा किया Coins 300";
    const TextLayout runs = layout(mixed, style(layout(mixed, style()).size.x / 2));
    ASSERT_EQ(runs.lines.size(), 2u);
    EXPECT_EQ(runs.lines[0] + " " + runs.lines[1], mixed);
    EXPECT_FALSE(runs.brokeWord);
}

}  // namespace
}  // namespace bayline::render
