// Each graphics setting as the game's window draws it: one run of the game stores the
// value, a second run (a restart) reports what the renderer uses and writes a screenshot,
// which is compared with the menu drawn on an untouched store.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/value.hpp"
#include "support/temp_dir.hpp"
#include "support/window_screenshot.hpp"

namespace {

namespace fs = std::filesystem;
using bayline::render::Image;

struct Restarted {
    Image picture;
    bayline::Value inUse;   // the render-settings answer
};

// The second run's answers: the line answering render-settings.
bayline::Value renderSettingsAnswer(const fs::path& out) {
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"cmd\": \"render-settings\"") != std::string::npos)
            if (auto parsed = bayline::parseJson(line); parsed && parsed->find("value")) return *parsed->find("value");
    ADD_FAILURE() << "no render-settings answer in " << out;
    return {};
}

Restarted restartWith(const fs::path& folder, const std::string& prefs) {
    (void)bayline::test::screenAfter(BAYLINE_EXE, folder, prefs);
    Restarted r;
    r.picture = bayline::test::screenAfter(BAYLINE_EXE, folder, "frames 30\nrender-settings\n");
    r.inUse = renderSettingsAnswer(folder / "out.txt");
    return r;
}

// Per cent of pixels that differ by more than rounding in some channel.
double differingPercent(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 100.0;
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            differ += std::abs(p.r - q.r) > 3 || std::abs(p.g - q.g) > 3 || std::abs(p.b - q.b) > 3 ? 1 : 0;
        }
    return 100.0 * differ / (a.width * a.height);
}

struct SettingCase {
    const char* name;
    const char* prefs;      // set-pref lines of the first run
    const char* field;      // in render-settings
    const char* reported;   // that field as JSON text
    double minPercent;      // of the picture that changes; 0: it must not change
};

class StoredSettingOnScreen : public ::testing::TestWithParam<SettingCase> {
protected:
    static void SetUpTestSuite() {
        baselineDir = new bayline::test::TempDir;
        baseline = new Restarted(restartWith(baselineDir->path(), ""));
    }
    static void TearDownTestSuite() {
        delete baseline;
        delete baselineDir;
    }
    static bayline::test::TempDir* baselineDir;
    static Restarted* baseline;
    bayline::test::TempDir dir;
};
bayline::test::TempDir* StoredSettingOnScreen::baselineDir = nullptr;
Restarted* StoredSettingOnScreen::baseline = nullptr;

TEST_P(StoredSettingOnScreen, IsReportedAndDrawnAfterARestart) {
    const SettingCase& c = GetParam();
    const Restarted r = restartWith(dir.path(), c.prefs);
    const bayline::Value* field = r.inUse.find(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toJson(), c.reported);
    const double changed = differingPercent(r.picture, baseline->picture);
    if (c.minPercent > 0) {
        EXPECT_GE(changed, c.minPercent) << "the picture follows the setting";
    } else {
        EXPECT_LT(changed, 0.05) << "nothing on screen follows this setting";
    }
    if (const char* shots = std::getenv("BAYLINE_SETTINGS_SHOTS")) (void)bayline::render::writePng(fs::path(shots) / (std::string(c.name) + ".png"), r.picture);
}

// The untouched store draws with the renderer's defaults: quality 2, 4x, full textures.
// (The multisample counts a driver gives vary: llvmpipe gives 4 for every request, and
// render-settings reports what was given; the headless tests cover the 2x and 8x choices.)
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredSettingOnScreen,
    ::testing::Values(SettingCase{"Bloom", "set-pref int Bloom 3\n", "bloom", "true", 5.0},
                      SettingCase{"ColorGrading", "set-pref int colorGrading 3\n", "colorGrading", "true", 30.0},
                      SettingCase{"BothEffectsOff", "set-pref int Bloom 0\nset-pref int colorGrading 0\n", "bloom", "false", 0.0},
                      SettingCase{"QualityNoShadows", "set-pref int Quality 0\n", "quality", "0", 0.5},
                      SettingCase{"AntiAliasingOff", "set-pref int AntiAliasing 0\n", "antiAliasing", "0", 0.2},
                      SettingCase{"TextureLimit", "set-pref int TextureSampler 3\n", "textureLimit", "3", 0.5},
                      SettingCase{"VSyncOff", "set-pref int vSync 0\n", "vSync", "0", 0.0},
                      SettingCase{"LightShafts", "set-pref int Shaft 3\n", "bloom", "false", 0.0},
                      SettingCase{"FrameTimeReadout", "set-pref int ShowFPS 3\n", "bloom", "false", 0.5},
                      SettingCase{"ResolutionOutsideTheList", "set-pref int Resolution 12\n", "resolution", "[1280, 720]", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A chosen resolution sizes the window started --windowed and never takes the display.
TEST(StoredResolutionOnScreen, SizesTheWindowWithoutFullScreen) {
    bayline::test::TempDir dir;
    const Restarted r = restartWith(dir.path(), "set-pref int Resolution 0\n");
    EXPECT_EQ(r.inUse.find("resolution")->toJson(), "[960, 540]");
    EXPECT_FALSE(r.inUse.find("fullScreen")->asBool());
    EXPECT_EQ(r.picture.width, 960);
    EXPECT_EQ(r.picture.height, 540);
}

}  // namespace
