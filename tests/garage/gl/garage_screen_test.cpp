// The garage's level grid (its challenge page) as the game's window draws it: gold stars on a passed level, a
// padlock on a locked one, and the balance in the wallet.
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::countPixels;
using bayline::test::Pixel;

bool gold(Pixel p) { return p.r > 200 && p.g > 140 && p.b < 110; }
bool pale(Pixel p) { return p.r > 130 && p.g > 140 && p.b > 160; }

TEST(GarageScreen, ShowsStarsLocksAndTheBalance) {
    bayline::test::TempDir dir;
    const auto image = bayline::test::screenAfter(
        BAYLINE_EXE, dir.path(),
        "set-pref int FirstRun 3\nset-pref int Coins 1400\nset-pref int LevelNum 2\nset-pref int Star0 3\n"
        "load Garage\nclick Canvas/Main/Controls/Levels\nframes 5\n");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // Tiles are 120 pixels apart, the first centred at x = 100; the stars' row at y = 246.
    EXPECT_GT(countPixels(image, {55, 232}, {145, 262}, gold), 300) << "three gold stars on level 1";
    EXPECT_LT(countPixels(image, {175, 232}, {265, 262}, gold), 20) << "none on level 2, open but not passed";
    EXPECT_GT(countPixels(image, {314, 228}, {366, 268}, pale), 400) << "a padlock on level 3";
    EXPECT_LT(countPixels(image, {194, 228}, {246, 268}, pale), 100) << "no padlock on level 2";
    const int white = countPixels(image, {940, 30}, {1250, 84}, [](Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; });
    EXPECT_GT(white, 400) << "the balance in the wallet";
}

}  // namespace
