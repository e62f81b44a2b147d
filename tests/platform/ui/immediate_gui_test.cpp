/*
 * Checks the life of immediate-mode labels with a component that adds one label in each onGUI
 * pass. The labels of the latest pass and those last drawn are separate lists, and the drawn list
 * trails by one frame because a frame draws before it runs its pass.
 */
#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace bayline::ui::test {
namespace {

// A frame-time readout across the top of the screen, one fifteenth of its height.
class Readout final : public Component {
public:
    int frames = 0;
    void onGUI() override {
        UiSystem& ui = *runtime().service<UiSystem>();
        const glm::ivec2 screen(ui.screenSize());
        // Multiplying before the integer division keeps the result exact here: 1080 * 2 / 30 = 72.
        const int height = screen.y * 2 / 30;
        GuiStyle style;
        style.fontSize = height;
        ui.gui().label(Rect{0, 0, static_cast<float>(screen.x), static_cast<float>(height)}, fmt::format("frame {}", ++frames), style);
    }
};

TEST_F(UiTest, GuiLabelsShowOnlyWhileAddedEachFrame) {
    ui->setScreenSize({1920, 1080});
    auto& readout = runtime.createObject("Main Camera").addComponent<Readout>();
    frame();
    ASSERT_EQ(ui->gui().labels().size(), 1u);
    EXPECT_EQ(ui->gui().labels()[0].text, "frame 1");
    EXPECT_EQ(ui->gui().labels()[0].style.fontSize, 72);
    EXPECT_EQ(ui->gui().labels()[0].rect, (Rect{0, 0, 1920, 72}));
    EXPECT_TRUE(ui->gui().drawnLabels().empty()) << "drawing came before the first pass";

    frame();
    ASSERT_EQ(ui->gui().labels().size(), 1u) << "one label per pass, not one more each frame";
    EXPECT_EQ(ui->gui().labels()[0].text, "frame 2");
    ASSERT_EQ(ui->gui().drawnLabels().size(), 1u);
    EXPECT_EQ(ui->gui().drawnLabels()[0].text, "frame 1");

    readout.setEnabled(false);
    frame();
    EXPECT_TRUE(ui->gui().labels().empty());
    // With the component disabled the pass adds nothing, but this frame had already drawn "frame
    // 2" from the pass before. The list empties one frame later.
    ASSERT_EQ(ui->gui().drawnLabels().size(), 1u);
    frame();
    EXPECT_TRUE(ui->gui().drawnLabels().empty()) << "a label not added again is gone";
}

}  // namespace
}  // namespace bayline::ui::test
