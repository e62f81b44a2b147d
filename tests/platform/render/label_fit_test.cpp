// Labels that overflow their box draw at the largest smaller size that fits, down to half
// their own size; labels that fit keep their size.
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/render/label_fit.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register.hpp"

namespace bayline::render {
namespace {

// A wrap width of 0 goes with the boxes that do not wrap.
TextStyle styleOf(int px, int wrap) {
    TextStyle s;
    s.pixelSize = px;
    s.wrapWidth = wrap;
    return s;
}

TEST(LabelFit, OverflowingLabelsShrinkToTheLargestSizeThatFitsDownToHalf) {
    TextRasterizer text{std::filesystem::path(BAYLINE_ASSET_DIR) / "fonts"};
    // Boxes are sized from what the rasterizer measures at 30 pixels, not from fixed numbers, so
    // the cases hold whatever the font's exact metrics are.
    const int longWidth = text.measure("Einstellungen", styleOf(30, 0)).x;
    const int twoLines = text.measure("Park it here\nnow", styleOf(30, 0)).y;
    struct Case {
        const char* name;
        std::string text;
        LabelBox box;
        bool shrinks;
        bool fits;
    };
    // A box at 0.8 of the width needs roughly 0.8 * 30 = 24 pixels, above the floor of 15; one at
    // 0.2 needs about 6, so it stops at 15 and does not fit. The "more lines" and "lines below"
    // cases differ only in the box's last flag, which decides whether too much height makes the
    // text shrink. The first box is just 10 pixels high, yet its single line must keep its size.
    const Case cases[] = {
        {"fits on one line", "Einstellungen", {{longWidth + 1.0f, 10.0f}, false, true}, false, true},
        {"too wide, no wrap", "Einstellungen", {{longWidth * 0.8f, 40.0f}, false, true}, true, true},
        {"a word cut between letters", "Einstellungen", {{longWidth * 0.8f, 200.0f}, true, true}, true, true},
        {"more lines than the box holds", "Park it here now", {{longWidth * 1.2f, twoLines * 0.9f}, true, true}, true, true},
        {"lines below may show", "Park it here now", {{longWidth * 1.2f, twoLines * 0.9f}, true, false}, false, true},
        {"far too wide", "Einstellungen", {{longWidth * 0.2f, 40.0f}, false, true}, true, false},
    };
    for (const Case& c : cases) {
        // The box width is cut to whole pixels because the style's wrap width is an integer.
        const TextStyle own = styleOf(30, c.box.wraps ? static_cast<int>(c.box.pixels.x) : 0);
        const LabelFit fit = fitLabel(text, c.text, own, c.box);
        EXPECT_EQ(fit.wantedPixelSize, 30) << c.name;
        EXPECT_EQ(fit.fits, c.fits) << c.name;
        if (!c.shrinks) {
            EXPECT_EQ(fit.pixelSize, 30) << c.name;
            continue;
        }
        EXPECT_LT(fit.pixelSize, 30) << c.name;
        EXPECT_GE(fit.pixelSize, 15) << c.name;
        // Text that cannot fit is still given a size, exactly half of the wanted 30, with fits
        // left false to tell it apart from a label that really fits at 15.
        if (!c.fits) {
            EXPECT_EQ(fit.pixelSize, 15) << c.name;
            continue;
        }
        // The largest that fits: one pixel more overflows again.
        const LabelFit larger = fitLabel(text, c.text, styleOf(fit.pixelSize + 1, own.wrapWidth), c.box);
        // Asking again from one pixel above the answer must shrink again. If the first answer were
        // 24, a request for 25 has to come back below 25; getting 25 would mean the first search
        // stopped too low.
        EXPECT_LT(larger.pixelSize, fit.pixelSize + 1) << c.name;
    }
}

TEST(LabelFit, ASceneReportsEveryDrawnLabelWithTheSizeItDrawsAt) {
    Runtime runtime{RuntimeSettings{}};
    ui::installUi(runtime);
    GameObject& canvas = runtime.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    auto label = [&](const char* name, const char* words, float width) -> GameObject& {
        GameObject& o = runtime.createObject(name, &canvas);
        auto& rt = o.addComponent<ui::RectTransform>();
        // Both anchors sit on one point, so the label's width comes from sizeDelta and does not
        // stretch with the canvas.
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.sizeDelta = {width, 40.0f};
        auto& t = o.addComponent<ui::Text>();
        t.text = words;
        t.fontSize = 24;
        // Without wrapping, a long text can only run out sideways, which makes the width passed in
        // the thing that decides whether it shrinks.
        t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        return o;
    };
    GameObject& fits = label("Play", "Play", 300.0f);
    GameObject& tight = label("Title", "Einstellungen für Größe", 150.0f);
    // One frame runs before the labels are fitted, so the report is taken from a scene that has
    // been running.
    runtime.frame(1.0f / 60.0f);

    TextRasterizer text{std::filesystem::path(BAYLINE_ASSET_DIR) / "fonts"};
    const auto reports = fitLabels(runtime, text);
    // Must stop the test on a mismatch, since the lines below index both reports. They are
    // expected in the order the labels were created.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].object, &fits);
    EXPECT_EQ(reports[0].fit.pixelSize, reports[0].fit.wantedPixelSize);
    EXPECT_EQ(reports[1].object, &tight);
    EXPECT_EQ(reports[1].text, "Einstellungen für Größe");
    EXPECT_LT(reports[1].fit.pixelSize, reports[1].fit.wantedPixelSize);
    EXPECT_TRUE(reports[1].fit.fits);
}

}  // namespace
}  // namespace bayline::render
