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

namespace {

bool green(Pixel p) { return p.g > 140 && p.r < 90 && p.b < 120; }
bool blueBody(Pixel p) { return p.b > 120 && p.r < 90 && p.b > p.g + 40; }
bool white(Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }

// The buy button beside the price, 170 by 62 pixels centred 200 right of the middle and
// 168 above the bottom edge.
constexpr glm::ivec2 kBuyFrom{760, 526}, kBuyTo{920, 578};

TEST(GarageScreen, ALockedCarShowsItsPriceAndBuyButtonAnOwnedOneNeither) {
    bayline::test::TempDir locked;
    const auto image = bayline::test::screenAfter(
        BAYLINE_EXE, locked.path(), "set-pref int FirstRun 3\nset-pref int CarColor1 3\nset-pref int CarID 1\nload Garage\nframes 10\n");
    EXPECT_GT(countPixels(image, kBuyFrom, kBuyTo, green), 4000) << "the buy button";
    EXPECT_GT(countPixels(image, {400, 250}, {880, 480}, blueBody), 3000) << "the second car's blue paint on the turntable";
    EXPECT_GT(countPixels(image, {560, 526}, {700, 578}, white), 150) << "its price";

    bayline::test::TempDir owned;
    const auto mine = bayline::test::screenAfter(
        BAYLINE_EXE, owned.path(), "set-pref int FirstRun 3\nset-pref int CarID 0\nload Garage\nframes 10\n");
    EXPECT_LT(countPixels(mine, kBuyFrom, kBuyTo, green), 100) << "no buy button on an owned car";
    EXPECT_LT(countPixels(mine, {400, 250}, {880, 480}, blueBody), 300) << "the first car is red";
}

TEST(GarageScreen, AWindowThatIsNotSixteenByNineKeepsItsSize) {
    bayline::test::TempDir dir;
    const auto image = bayline::test::screenAfter(BAYLINE_EXE, dir.path(), "load Garage\nframes 5\n", "1000x750");
    ASSERT_EQ(image.width, 1000) << "the garage never sets the desktop window's size";
    ASSERT_EQ(image.height, 750);
    EXPECT_GT(countPixels(image, {380, 10}, {620, 80}, white), 400) << "the title drawn in the window it has";
}

}  // namespace
