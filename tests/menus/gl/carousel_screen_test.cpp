// The level carousel as the game's window draws it: the game runs a console script that
// opens the carousel and repaints the car, and the test reads the screenshot it wrote.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/image.hpp"
#include "support/temp_dir.hpp"

namespace {

using Pixel = glm::u8vec4;

int countPixels(const bayline::render::Image& image, glm::ivec2 from, glm::ivec2 to,
                const std::function<bool(Pixel)>& match) {
    int n = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) n += match(image.at(x, y)) ? 1 : 0;
    return n;
}

class CarouselScreenTest : public ::testing::Test {
protected:
    // Runs the windowed game on the menu with these console lines and returns its screenshot.
    bayline::render::Image run(const std::string& lines) {
        const auto script = dir.path() / "script.txt";
        const auto shot = dir.path() / "carousel.png";
        std::ofstream(script) << lines << "screenshot " << shot.string() << "\n";
        const std::string command = std::string(BAYLINE_EXE) + " --windowed --size 1280x720 --scene 0 --data-dir " +
                                    (dir.path() / "data").string() + " --script " + script.string() + " > " +
                                    (dir.path() / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        auto image = bayline::render::readImageFile(shot);
        EXPECT_TRUE(image) << (image ? "" : image.error());
        return image ? image.value() : bayline::render::Image{};
    }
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
