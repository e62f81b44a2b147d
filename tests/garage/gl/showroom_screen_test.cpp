// The customise view as the game's window draws it: the polished floor shows the car
// mirrored under it and loses the reflection when the mirror is switched off, and the
// metallic flakes change the paint on the picture.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::countPixels;
using bayline::test::Pixel;

bool red(Pixel p) { return p.r > 70 && p.r > p.g * 2 && p.r > p.b * 2; }
// The red paint seen in the blue-grey floor: red above green, not below blue (the yellow rim of
// the turntable has next to no blue).
bool reflectedRed(Pixel p) { return p.r > p.g + 12 && p.r >= p.b && p.b > p.g * 0.9; }

// The garage with the turntable held still, so two pictures differ only by what the test changed.
constexpr const char* kStill = "set-pref int FirstRun 3\nload Garage\nset Turntable Rotator.speed 0\nframes 20\n";
// The floor in front of the turntable, where the red car's mirror image lies (a band under the car).
constexpr glm::ivec2 kFloorFrom{430, 470}, kFloorTo{880, 600};

TEST(ShowroomScreen, TheFloorMirrorsTheCarUntilTheMirrorIsSwitchedOff) {
    bayline::test::TempDir on, off;
    const auto mirrored = bayline::test::screenAfter(BAYLINE_EXE, on.path(), kStill);
    const auto plain = bayline::test::screenAfter(
        BAYLINE_EXE, off.path(), std::string(kStill) + "set Room/Floor MirrorReflection.enabled false\nframes 3\n");
    const int reflected = countPixels(mirrored, kFloorFrom, kFloorTo, reflectedRed);
    EXPECT_GT(reflected, 5000) << "the red car in the floor";
    EXPECT_LT(countPixels(plain, kFloorFrom, kFloorTo, reflectedRed), reflected / 10) << "no reflection once the mirror is off";
}

TEST(ShowroomScreen, TheFlakesKeywordChangesThePaint) {
    bayline::test::TempDir dir;
    const auto before = dir.path() / "before.png";
    const auto image = bayline::test::screenAfter(
        BAYLINE_EXE, dir.path(),
        // The orbit camera glides round the car, then stops so both pictures share one view.
        std::string(kStill) + "click Canvas/Main/Controls/Customise\nseconds 4\nset \"Main Camera\" MyCamera.enabled false\n"
                              "frames 2\nscreenshot " + before.string() +
            "\nclick Canvas/Showroom/View/Paint\nclick Canvas/Showroom/Editor/Tabs/Flakes\n"
            "click Canvas/Showroom/Editor/Flakes/FlakesOn/Switch\nclick Canvas/Showroom/View/Paint\nframes 3\n");
    const auto plain = bayline::render::readImageFile(before);
    ASSERT_TRUE(plain) << plain.error();
    ASSERT_EQ(plain->width, image.width);
    // The car's body, left of where the editor panel stood.
    int changed = 0, body = 0;
    for (int y = 330; y < 470; ++y)
        for (int x = 420; x < 800; ++x) {
            const Pixel a = plain->at(x, y), b = image.at(x, y);
            if (!red(a)) continue;
            ++body;
            changed += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) > 24 ? 1 : 0;
        }
    EXPECT_GT(body, 5000) << "the red car is in view";
    EXPECT_GT(changed, body / 50) << "flakes sparkle over the paint";
}

}  // namespace
