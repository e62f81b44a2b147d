// The game's look against reference pictures: the title page, the first level at its
// start, and the carousel on a level with a checkpoint arch, each drawn by the game's own
// window and compared at a quarter of its size with a tolerance, so noise in the software
// rasteriser passes and a changed texture, model, camera or layout fails.
//
// After an intended change of the look, write new references with
//   BAYLINE_UPDATE_LOOK=1 build/release/tests/levelplay/levelplay_gl_tests --gtest_filter='Look.*'
// and look at them (tests/fixtures/look/*.png) before committing.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

using bayline::render::Image;

const std::filesystem::path kReferences = std::filesystem::path(BAYLINE_TEST_FIXTURES) / "look";
constexpr int kBlock = 4;                    // pictures compare as averages of 4x4 pixels
constexpr double kMeanTolerance = 6.0;       // mean difference per channel, 0..255
constexpr double kBlockTolerance = 48.0;     // a block differs when a channel is off by more
constexpr double kChangedShare = 0.03;       // at most this share of blocks may differ

Image quarter(const Image& full) {
    Image small;
    small.width = full.width / kBlock;
    small.height = full.height / kBlock;
    small.rgba.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kBlock; ++dy)
                    for (int dx = 0; dx < kBlock; ++dx)
                        sum += full.rgba[(static_cast<std::size_t>(y * kBlock + dy) * full.width + x * kBlock + dx) * 4 + c];
                small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4 + c] = static_cast<std::uint8_t>(sum / (kBlock * kBlock));
            }
    return small;
}

struct Difference {
    double mean = 0.0;
    double changedShare = 0.0;
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    long long total = 0;
    int changed = 0;
    const int blocks = a.width * a.height;
    for (int i = 0; i < blocks; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            total += delta;
            worst = std::max(worst, delta);
        }
        if (worst > kBlockTolerance) ++changed;
    }
    d.mean = static_cast<double>(total) / (blocks * 3.0);
    d.changedShare = static_cast<double>(changed) / blocks;
    return d;
}

struct LookCase {
    const char* name;
    const char* lines;
};

class Look : public ::testing::TestWithParam<LookCase> {
protected:
    bayline::test::TempDir dir;
};

TEST_P(Look, MatchesItsReferencePicture) {
    const LookCase& c = GetParam();
    const Image shot = bayline::test::screenAfter(BAYLINE_EXE, dir.path(), c.lines);
    ASSERT_EQ(shot.width, 1280);
    const Image small = quarter(shot);
    const auto file = kReferences / fmt::format("{}.png", c.name);
    if (std::getenv("BAYLINE_UPDATE_LOOK")) {
        ASSERT_TRUE(bayline::render::writePng(file, small));
        GTEST_SKIP() << "wrote " << file;
    }
    auto reference = bayline::render::readImageFile(file);
    ASSERT_TRUE(reference) << reference.error();
    ASSERT_EQ(reference->width, small.width);
    ASSERT_EQ(reference->height, small.height);
    const Difference d = compare(small, reference.value());
    EXPECT_LT(d.mean, kMeanTolerance) << c.name << " looks different from " << file;
    EXPECT_LT(d.changedShare, kChangedShare) << c.name << ": " << d.changedShare * 100 << " % of the picture changed";
    if (HasFailure()) {
        // Kept in the system temporary folder for a look: the test's own folder goes with it.
        const auto kept = std::filesystem::temp_directory_path() / fmt::format("bayline-look-{}.png", c.name);
        (void)bayline::render::writePng(kept, small);
        ADD_FAILURE() << "the picture drawn now: " << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Look, ::testing::Values(
    LookCase{"TitlePage", "frames 90\n"},
    LookCase{"FirstLevelAtItsStart", "load Level\nframes 180\n"},
    LookCase{"CarouselOnACheckpointLevel",
             "set-pref int CurrentLevel 17\nload 0\ncall MenuManager PanelSwitch.Hide Canvas/MainPanel\n"
             "call MenuManager PanelSwitch.Show Canvas/LevelSelection\nframes 60\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
