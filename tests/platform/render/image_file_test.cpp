// Pictures written by the screenshot commands: a .jpg name gives a JPEG close to the frame,
// any other name a PNG that reads back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/render/image.hpp"
#include "support/temp_dir.hpp"

namespace bayline::render {
namespace {

// Grainy ground, as the dressed levels draw it: what PNG compresses badly.
Image grainyPicture() {
    // Four bytes per pixel in red, green, blue, alpha order, so 96 x 64 pixels take 24576 bytes
    // and the loop below steps by 4.
    Image image{96, 64, std::vector<std::uint8_t>(96 * 64 * 4)};
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        // The shift keeps the top four bits, 0 to 15, so grain runs from 90 to 105 and the blue
        // channel reaches 125 at most: nothing wraps in a byte.
        const auto grain = static_cast<std::uint8_t>(90 + (seed >> 28));
        image.rgba[i] = grain;
        image.rgba[i + 1] = static_cast<std::uint8_t>(grain + 10);
        image.rgba[i + 2] = static_cast<std::uint8_t>(grain + 20);
        image.rgba[i + 3] = 255;
    }
    return image;
}

TEST(ImageFile, TheNameChoosesTheFormatAndBothReadBack) {
    test::TempDir dir;
    const Image picture = grainyPicture();
    for (const char* name : {"shot.png", "shot.jpg", "SHOT.JPEG"}) {
        const auto file = dir.path() / name;
        ASSERT_TRUE(writeImageFile(file, picture)) << name;
        // Starts as zeros, so a file too short to fill it fails the signature checks.
        unsigned char magic[2] = {};
        std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(magic), 2);
        // The comparison is case-sensitive, and SHOT.JPEG lands on the JPEG side like shot.jpg,
        // which also shows that the writer accepts capital letters in the extension.
        const bool png = std::string(name).ends_with(".png");
        EXPECT_EQ(magic[0], png ? 0x89 : 0xFF) << name;
        EXPECT_EQ(magic[1], png ? 'P' : 0xD8) << name;
        auto back = readImageFile(file);
        ASSERT_TRUE(back) << back.error();
        ASSERT_EQ(back->width, picture.width);
        ASSERT_EQ(back->height, picture.height);
        // Largest difference in a single channel, alpha included. PNG must give 0, while JPEG is
        // lossy and may be off by up to 24. Width and height are asserted first because the loop
        // indexes both buffers alike.
        int worst = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(back->rgba[i]) - int(picture.rgba[i])));
        EXPECT_LE(worst, png ? 0 : 24) << name;
    }
}

TEST(ImageFile, AnEmptyPictureOrAFolderThatIsNotThereIsAnErrorNamingTheFile) {
    test::TempDir dir;
    const auto empty = writeImageFile(dir.path() / "empty.jpg", Image{});
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().find("empty.jpg: no picture to write"), std::string::npos);
    const auto nowhere = writeImageFile(dir.path() / "no" / "such.jpg", grainyPicture());
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().find("such.jpg: cannot be written"), std::string::npos);
}

}  // namespace
}  // namespace bayline::render
