// A level in play as the game's window draws it: the painted car behind the bay, the HUD
// at the top, and the success panel once the car is parked.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::countPixels;
using bayline::test::Pixel;

bool white(Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }

class LevelScreenTest : public ::testing::Test {
protected:
    bayline::render::Image run(const std::string& lines) { return bayline::test::screenAfter(BAYLINE_EXE, dir.path(), lines); }
    bayline::test::TempDir dir;
};

TEST_F(LevelScreenTest, TheBlueCarDrivesUnderTheHud) {
    const auto image = run("set-pref int CurrentColor 1\nload Level\nkey down Up\nframes 60\nkey up Up\nframes 10\n");
    ASSERT_EQ(image.width, 1280);
    const int blueCar = countPixels(image, {440, 300}, {840, 600}, [](Pixel p) { return p.b > p.r + 80 && p.b > p.g + 40; });
    EXPECT_GT(blueCar, 20000) << "the car in the stored paint, seen from behind";
    EXPECT_GT(countPixels(image, {480, 15}, {800, 85}, white), 1500) << "the level label";
    const int crashPanel = countPixels(image, {30, 25}, {190, 95}, [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 110; });
    EXPECT_GT(crashPanel, 150) << "the yellow crash allowance";
    const int asphalt = countPixels(image, {0, 620}, {1280, 720}, [](Pixel p) {
        return p.r > 40 && p.r < 90 && std::abs(p.r - p.b) < 20;
    });
    EXPECT_GT(asphalt, 60000) << "the lot under the car";
}

TEST_F(LevelScreenTest, BrakeAndReverseLampsGlowAtTheCarsRear) {
    // Reverse gear taken and the brake held from the keyboard, the car standing at the start.
    const auto image = run("load Level\nframes 60\nkey tap R\nkey down Space\nframes 10\n");
    // The rear of the car, seen from the camera behind it: brake lamps outside, reverse lamps inside.
    const int glowingRed = countPixels(image, {540, 568}, {740, 594}, [](Pixel p) { return p.r > 240 && p.g < 120 && p.b < 120; });
    EXPECT_GT(glowingRed, 250) << "both brake lamps lit";
    EXPECT_GT(countPixels(image, {540, 568}, {740, 594}, white), 100) << "both reverse lamps lit";
}

TEST_F(LevelScreenTest, ParkingShowsTheSuccessPanel) {
    // The level-passed ad that follows is closed as a player closes it, after its countdown.
    const auto image = run("load Level\nkey down Up\nframes 150\nkey up Up\nseconds 8\nclick Canvas/ParkBtn\nseconds 2.5\n"
                           "seconds 5.5\ncall Ads/AdCanvas AdOverlay.Close\nframes 2\n");
    const int greenTitle = countPixels(image, {340, 150}, {940, 240}, [](Pixel p) { return p.g > 200 && p.r < 190 && p.b < 190; });
    EXPECT_GT(greenTitle, 2000) << "\"Level Complete\"";
    const int nextButton = countPixels(image, {490, 280}, {790, 360}, [](Pixel p) { return p.g > 120 && p.g > p.r + 50; });
    EXPECT_GT(nextButton, 8000) << "the green next-level button";
}

}  // namespace
