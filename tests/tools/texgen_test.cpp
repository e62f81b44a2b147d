// The texture painter: the shipped textures are what it paints, it paints the same bytes
// every run, and the ground tiles repeat without a visible seam.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "support/temp_dir.hpp"
#include "textures.hpp"

namespace bayline::texgen {
namespace {

const std::filesystem::path kTextures = std::filesystem::path(BAYLINE_ASSET_DIR) / "textures";

std::vector<TextureRecipe> allTextures() {
    auto all = surfaceTextures();
    for (auto& r : signTextures()) all.push_back(std::move(r));
    return all;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Texgen, ShippedTexturesAreWhatThePainterMakes) {
    for (const TextureRecipe& r : allTextures()) {
        const Canvas painted = r.paint();
        int w = 0, h = 0, channels = 0;
        const auto file = kTextures / (r.name + ".png");
        stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(data, nullptr) << file << " is missing: run texgen " << kTextures.string();
        const std::vector<std::uint8_t> shipped(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        EXPECT_EQ(w, painted.width()) << r.name;
        EXPECT_EQ(h, painted.height()) << r.name;
        EXPECT_TRUE(shipped == painted.bytes()) << file << " is stale: run texgen " << kTextures.string();
    }
}

TEST(Texgen, TwoRunsWriteTheSameBytes) {
    test::TempDir a, b;
    for (const TextureRecipe& r : allTextures()) {
        ASSERT_TRUE(writePng(a.path() / "t.png", r.paint()));
        ASSERT_TRUE(writePng(b.path() / "t.png", r.paint()));
        EXPECT_EQ(readFile(a.path() / "t.png"), readFile(b.path() / "t.png")) << r.name;
    }
}

// Across the wrap of a ground tile (last column to first, last row to first) the tone changes no more than
// between neighbours inside the tile; a painter that forgot to wrap leaves a line there.
TEST(Texgen, GroundTilesRepeatWithoutASeam) {
    for (const TextureRecipe& r : surfaceTextures()) {
        if (r.name == "Facade") continue;   // storeys meet at its edge by design: the floor band
        const Canvas c = r.paint();
        auto tone = [&](int x, int y) { const Rgba p = c.at(x, y); return p.r + p.g + p.b; };
        auto columnStep = [&](int x0, int x1) {
            double sum = 0;
            for (int y = 0; y < c.height(); ++y) sum += std::abs(tone(x0, y) - tone(x1, y));
            return sum / c.height();
        };
        auto rowStep = [&](int y0, int y1) {
            double sum = 0;
            for (int x = 0; x < c.width(); ++x) sum += std::abs(tone(x, y0) - tone(x, y1));
            return sum / c.width();
        };
        EXPECT_LT(columnStep(c.width() - 1, 0), 2.0 * columnStep(c.width() / 2 - 1, c.width() / 2) + 0.02) << r.name;
        EXPECT_LT(rowStep(c.height() - 1, 0), 2.0 * rowStep(c.height() / 2 - 1, c.height() / 2) + 0.02) << r.name;
    }
}

}  // namespace
}  // namespace bayline::texgen
