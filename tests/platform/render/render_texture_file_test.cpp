// Render texture files: the settings a camera's target is made with, and bad files refused
// with the file and the field.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/assets.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/texture.hpp"
#include "support/temp_dir.hpp"

namespace bayline::render {
namespace {

// Lays out a one-file asset folder and loads it by bare name: "Feed" stands for
// render_textures/Feed.json under the root. The folder object ends with this call, so callers work
// from the returned result alone.
Result<std::shared_ptr<RenderTexture>> loadRenderTexture(const std::string& text) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "render_textures");
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before the load reads it.
    std::ofstream(dir.path() / "render_textures" / "Feed.json") << text;
    Assets assets(dir.path());
    // The loaders have to be registered before the load, which picks its loader by the
    // RenderTexture type.
    addRenderLoaders(assets);
    return assets.load<RenderTexture>("Feed");
}

TEST(RenderTextureFile, SettingsArriveAndLeftOutOnesKeepTheirDefaults) {
    auto feed = loadRenderTexture(R"({"schemaVersion": 1, "width": 160, "height": 120, "antiAliasing": 4})");
    ASSERT_TRUE(feed) << feed.error();
    EXPECT_EQ(feed.value()->settings().width, 160);
    EXPECT_EQ(feed.value()->settings().height, 120);
    // The text leaves depthBits out, so 16 can only come from the defaults; the other three values
    // are given in the file.
    EXPECT_EQ(feed.value()->settings().depthBits, 16);
    EXPECT_EQ(feed.value()->settings().antiAliasing, 4);
}

struct BadRenderTexture {
    // Becomes the test's suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    const char* message;   // expected in the error
};

class RenderTextureFileErrors : public ::testing::TestWithParam<BadRenderTexture> {};

TEST_P(RenderTextureFileErrors, NameTheFileAndTheField) {
    auto feed = loadRenderTexture(GetParam().text);
    // Stops here if the text was accepted, as there would be no error to search below.
    ASSERT_FALSE(feed) << GetParam().text;
    EXPECT_NE(feed.error().find("Feed.json"), std::string::npos) << feed.error();
    EXPECT_NE(feed.error().find(GetParam().message), std::string::npos) << feed.error();
}

// The cases go from the document as a whole, through version and field names, to types and ranges.
// Field errors start with "at" and the field, with (top) for the document itself. The size limits
// are probed one step outside 1 to 4096, with 0 and 4097. BeyondInt has no fraction but does not
// fit a 32-bit int, so it gets the same message as 64.5.
INSTANTIATE_TEST_SUITE_P(Cases, RenderTextureFileErrors, ::testing::Values(
    BadRenderTexture{"NotJson", R"({"schemaVersion": 1,)", "not valid JSON"},
    BadRenderTexture{"NotAnObject", "[]", "at (top): expected an object"},
    BadRenderTexture{"NoVersion", R"({"width": 64})", "at schemaVersion: expected schema version 1"},
    BadRenderTexture{"OtherVersion", R"({"schemaVersion": 2})", "at schemaVersion: expected schema version 1"},
    BadRenderTexture{"UnknownField", R"({"schemaVersion": 1, "h2ight": 120})",
                     "at h2ight: expected a known field: one of width, height, depthBits, antiAliasing"},
    BadRenderTexture{"Fraction", R"({"schemaVersion": 1, "width": 64.5})", "at width: expected a whole number"},
    BadRenderTexture{"BeyondInt", R"({"schemaVersion": 1, "antiAliasing": 600000000000000004})",
                     "at antiAliasing: expected a whole number"},
    BadRenderTexture{"WidthAsText", R"({"schemaVersion": 1, "width": "64"})", "at width: expected a whole number"},
    BadRenderTexture{"ZeroWidth", R"({"schemaVersion": 1, "width": 0})", "at width: expected 1 to 4096 pixels"},
    BadRenderTexture{"TallHeight", R"({"schemaVersion": 1, "height": 4097})", "at height: expected 1 to 4096 pixels"},
    BadRenderTexture{"DepthBits", R"({"schemaVersion": 1, "depthBits": 32})", "at depthBits: expected 0, 16 or 24"},
    BadRenderTexture{"Samples", R"({"schemaVersion": 1, "antiAliasing": 3})", "at antiAliasing: expected 1, 2, 4 or 8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderTextureFile, NamesThatLeaveTheFolderAreRefused) {
    test::TempDir dir;
    Assets assets(dir.path());
    addRenderLoaders(assets);
    // An empty name, the parent folder, a path upwards and a path into a subfolder must each give
    // a failed result.
    for (const char* name : {"", "..", "../Feed", "sub/Feed"}) EXPECT_FALSE(assets.load<RenderTexture>(name)) << name;
}

}  // namespace
}  // namespace bayline::render
