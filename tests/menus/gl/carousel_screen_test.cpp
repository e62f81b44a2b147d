// The level carousel as the game's window draws it: the game runs a console script that
// opens the carousel and repaints the car, and the test reads the screenshot it wrote.
#include <algorithm>
#include <cmath>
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
    EXPECT_GT(blue, 3500) << "the repainted showcase car";

    // Eight paint swatches in a row at the bottom right, each its own colour.
    const int swatchRow = countPixels(image, {700, 640}, {1260, 690}, [](Pixel p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100;
    });
    EXPECT_GT(swatchRow, 6000);
}

// White pixels on the ring just outside a paint swatch (centre in screen pixels, y down).
int ringAround(const bayline::render::Image& image, int cx, int cy) {
    int n = 0;
    for (int y = cy - 34; y <= cy + 34; ++y)
        for (int x = cx - 34; x <= cx + 34; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            const Pixel p = image.at(x, y);
            n += d >= 28.5 && d <= 32.5 && std::min({p.r, p.g, p.b}) > 200 ? 1 : 0;
        }
    return n;
}

TEST_F(CarouselScreenTest, OpensWithTheStoredPaintOnTheCarAndItsSwatchRinged) {
    const auto image = run("set-pref int CurrentColor 2\nload 0\nframes 5\nclick Canvas/MainPanel/Play\nframes 10\n");
    const int yellow = countPixels(image, {660, 320}, {1000, 480}, [](Pixel p) { return p.r > 120 && p.g > 100 && p.b + 60 < p.g; });
    EXPECT_GT(yellow, 3500) << "the showcase car in the third paint before any swatch is pressed";
    // The swatches sit 64 pixels apart along y = 666, the first at x = 756.
    EXPECT_GT(ringAround(image, 756 + 2 * 64, 666), 300) << "a ring around the chosen swatch";
    for (int i : {0, 1, 3, 7}) EXPECT_LT(ringAround(image, 756 + i * 64, 666), 30) << "no ring around swatch " << i;
}

}  // namespace
