// The level carousel as the game's window draws it: the game runs a console script that
// opens the carousel and repaints the car, and the test reads the screenshot it wrote.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::countPixels;
using bayline::test::Pixel;

class CarouselScreenTest : public ::testing::Test {
protected:
    // Runs the windowed game on the menu with these console lines and returns its screenshot.
    bayline::render::Image run(const std::string& lines) { return bayline::test::screenAfter(BAYLINE_EXE, dir.path(), lines); }
    bayline::test::TempDir dir;
};

TEST_F(CarouselScreenTest, ShowsTheCardTheLabelThePaintsAndTheRepaintedCar) {
    const auto image = run("frames 5\nclick Canvas/MainPanel/Play\nclick Canvas/LevelSelection/Paint/Paint1\nframes 10\n");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // The level's card on the left with its green PLAY button (level 1 is always open).
    const int green = countPixels(image, {60, 470}, {490, 560}, [](Pixel p) {
        return p.g > 130 && p.g > p.r + 60 && p.g > p.b + 40;
    });
    EXPECT_GT(green, 20000) << "the unlocked level's play button";
    const int card = countPixels(image, {60, 200}, {490, 430}, [](Pixel p) { return p.r < 40 && p.g < 45 && p.b < 60; });
    EXPECT_GT(card, 40000) << "the dark card behind the level's texts";

    // "LEVEL 01" in white on its badge at the top.
    const int label = countPixels(image, {480, 20}, {800, 100}, [](Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; });
    EXPECT_GT(label, 1500);

    // The second paint is blue: the showcase car on the right shows it on the lot.
    const int blue = countPixels(image, {660, 320}, {1000, 480}, [](Pixel p) { return p.b > p.r + 50 && p.b > p.g + 25; });
    EXPECT_GT(blue, 8000) << "the repainted showcase car";

    // Eight paint swatches in a row at the bottom right, each its own colour.
    const int swatchRow = countPixels(image, {700, 640}, {1260, 690}, [](Pixel p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100;
    });
    EXPECT_GT(swatchRow, 6000);
}

}  // namespace
