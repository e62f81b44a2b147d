// Number plates from the plate folder: only regular .png/.jpg/.jpeg files directly inside it
// count, in name order, opened by path (names with '#', '%' and spaces included); a text file
// named .png, a corrupt picture, one over the picture size cap and one over the file size
// cap are each refused with a reason, so the designed plate stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "garage/plates.hpp"
#include "platform/device/device.hpp"
#include "platform/render/image.hpp"
#include "platform/render/texture.hpp"
#include "support/temp_dir.hpp"

namespace bayline::garage {
namespace {

namespace fs = std::filesystem;

// Builds a picture of four bytes per pixel, each byte 200. Casting the width first makes the whole
// product a std::size_t; 64 by 16 gives 4096 bytes.
render::Image picture(int w, int h) {
    render::Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
    return image;
}

TEST(PlateFiles, OnlyGoodPicturesDirectlyInTheFolderShowAndEachFaultIsNamed) {
    test::TempDir dir;
    const fs::path plates = dir.path() / "Bayline" / "Plate";
    // A directory with a picture's extension shows that the extension alone does not get an entry
    // listed. The call also creates the parents "Bayline" and "Plate", which the writes below
    // need.
    fs::create_directories(plates / "sub folder.png");
    ASSERT_TRUE(render::writePng(plates / "a good.png", picture(64, 16)));
    ASSERT_TRUE(render::writeImageFile(plates / "b#good.jpg", picture(48, 12)));
    std::ofstream(plates / "c%text.png") << "not a picture";
    // Starts with the eight-byte PNG signature and goes on with bytes that form no valid chunk, so
    // a check of the signature alone would let it through. Binary mode keeps the CR and LF bytes
    // as written.
    std::ofstream(plates / "d corrupt.png", std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(64, '\x07');
    ASSERT_TRUE(render::writePng(plates / "e oversized.png", picture(3000, 8)));
    {
        std::ofstream huge(plates / "f huge.jpeg", std::ios::binary);
        // 5 MiB is 5,242,880 bytes. The content is no picture either, yet the reason expected
        // below is the file size.
        huge << std::string(5u * 1024u * 1024u, 'x');
    }
    std::ofstream(plates / "notes.txt") << "ignored";
    // The link's target is a good picture, so its absence from the list can only come from its
    // being a link.
    fs::create_symlink(plates / "a good.png", plates / "g link.png");
    fs::create_directories(plates / "sub folder.png" / "inner");
    ASSERT_TRUE(render::writePng(plates / "sub folder.png" / "deeper.png", picture(8, 8)));

    const device::Device device(device::StorageSettings{dir.path()});
    const auto files = plateFiles(device, kPlateFolder);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(fs::path(f).filename().string());
    // The four faulty files are listed as well: listing does not judge the content, and the
    // refusal comes from loadPlate.
    EXPECT_EQ(names, (std::vector<std::string>{"a good.png", "b#good.jpg", "c%text.png", "d corrupt.png", "e oversized.png",
                                               "f huge.jpeg"}))
        << "name order; no text file, link, subfolder or file inside one";

    // The index points into the name-ordered list above. A width of 0 marks a file that must be
    // refused, and reason is then a piece of text to find in the error, not the whole message.
    struct Case { int fileIndex; int width; const char* reason; };
    const Case cases[] = {
        {0, 64, ""}, {1, 48, ""}, {2, 0, "not a PNG or JPEG"}, {3, 0, "PNG"}, {4, 0, "larger than"}, {5, 0, "over the cap"},
    };
    for (const Case& c : cases) {
        auto loaded = loadPlate(device, files[static_cast<std::size_t>(c.fileIndex)]);
        if (c.width > 0) {
            ASSERT_TRUE(loaded) << names[static_cast<std::size_t>(c.fileIndex)] << ": " << loaded.error();
            EXPECT_EQ((*loaded)->width(), c.width);
        } else {
            ASSERT_FALSE(loaded) << names[static_cast<std::size_t>(c.fileIndex)];
            EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
        }
    }
}

TEST(PlateFiles, AMissingFolderListsNothing) {
    test::TempDir dir;
    const device::Device device(device::StorageSettings{dir.path()});
    // Must run before makeFolder below, while the folder does not exist yet.
    EXPECT_TRUE(plateFiles(device, kPlateFolder).empty());
    EXPECT_TRUE(device.makeFolder(kPlateFolder));
    EXPECT_TRUE(fs::is_directory(dir.path() / "Bayline" / "Plate")) << "the preview makes the folder for the player";
    EXPECT_FALSE(device.makeFolder("/etc/bayline")) << "nothing outside external storage";
}

}  // namespace
}  // namespace bayline::garage
