// The customised car as the garage's window draws it: a fitted rim, roof and spoiler each
// change the picture of the car against the car as it comes, and so does a new paint, while
// a fitted roof the car does not own changes nothing. One run of the game draws every case,
// the garage loaded afresh for each, with the turntable stopped so each shows the same view.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::Pixel;

// Pixels of the car's part of the picture that differ clearly between two pictures.
int changedPixels(const bayline::render::Image& a, const bayline::render::Image& b) {
    int n = 0;
    for (int y = 160; y < 600; ++y)
        for (int x = 320; x < 960; ++x) {
            const Pixel p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return n;
}

TEST(CustomiseScreen, FittedPartsAndPaintChangeTheCar) {
    struct Case { const char* what; const char* prefs; int atLeast; };   // atLeast < 0: nothing changes
    const Case cases[] = {
        {"the same car again", "", -1},
        {"rim style 3", "set-pref int 0Ring3 3\nset-pref int 0RingID 3\n", 600},
        {"roof box", "set-pref int 0Roof1 3\nset-pref int 0RoofID 1\n", 1500},
        {"racing wing", "set-pref int 0Spoiler3 3\nset-pref int 0SpoilerID 3\n", 1000},
        {"paint 6 (green)", "set-pref int CarColor0 6\n", 10000},
        {"a roof that is not owned", "set-pref int 0RoofID 1\n", -1},
    };
    bayline::test::TempDir dir;
    const std::string reset =
        "set-pref int 0RingID 0\nset-pref int 0RoofID 0\nset-pref int 0SpoilerID 0\nset-pref int CarColor0 0\n"
        "set-pref int 0Ring3 0\nset-pref int 0Roof1 0\nset-pref int 0Spoiler3 0\n";
    const std::string show = "load Garage\nset Turntable Rotator.speed 0\nset Turntable Transform.rotation 0 180 0\nframes 5\n";
    std::string lines = "set-pref int FirstRun 3\nset-pref int CarID 0\n" + show;   // the car as it comes: the last screenshot
    for (std::size_t i = 0; i < std::size(cases); ++i)
        lines += reset + cases[i].prefs + show + "screenshot " + (dir.path() / ("case" + std::to_string(i) + ".png")).string() + "\n";
    lines += reset + show;
    const auto stock = bayline::test::screenAfter(BAYLINE_EXE, dir.path(), lines);
    ASSERT_EQ(stock.width, 1280);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto shot = bayline::render::readImageFile(dir.path() / ("case" + std::to_string(i) + ".png"));
        ASSERT_TRUE(shot) << cases[i].what;
        const int changed = changedPixels(stock, *shot);
        if (cases[i].atLeast < 0) EXPECT_LT(changed, 200) << cases[i].what;
        else EXPECT_GT(changed, cases[i].atLeast) << cases[i].what;
    }
}

}  // namespace
