// The customised car as the garage's window draws it: a fitted rim, roof and spoiler each
// change the picture of the car against the car as it comes, and so does a new paint. The
// turntable is stopped with the car's tail toward the camera, so every run shows the same view.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::test::Pixel;

bayline::render::Image garageWith(const std::string& prefs) {
    bayline::test::TempDir dir;
    return bayline::test::screenAfter(BAYLINE_EXE, dir.path(),
                                      "set-pref int FirstRun 3\nset-pref int CarID 0\n" + prefs +
                                          "load Garage\nset Turntable Rotator.speed 0\n"
                                          "set Turntable Transform.rotation 0 180 0\nframes 20\n");
}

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
    const auto stock = garageWith("");
    const auto again = garageWith("");
    ASSERT_EQ(stock.width, 1280);
    const int noise = changedPixels(stock, again);
    EXPECT_LT(noise, 200) << "two runs of the same car draw the same picture";

    struct Case { const char* what; const char* prefs; int atLeast; };
    const Case cases[] = {
        {"rim style 3", "set-pref int 0Ring3 3\nset-pref int 0RingID 3\n", 300},
        {"roof box", "set-pref int 0Roof1 3\nset-pref int 0RoofID 1\n", 1500},
        {"racing wing", "set-pref int 0Spoiler3 3\nset-pref int 0SpoilerID 3\n", 1000},
        {"paint 6 (green)", "set-pref int CarColor0 6\n", 5000},
        {"a roof that is not owned", "set-pref int 0RoofID 1\n", -1},
    };
    for (const Case& c : cases) {
        const int changed = changedPixels(stock, garageWith(c.prefs));
        if (c.atLeast < 0) EXPECT_LT(changed, noise + 200) << c.what << " is not shown";
        else EXPECT_GT(changed, c.atLeast) << c.what;
    }
}

}  // namespace
