#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_raster.hpp"

namespace bayline::render {
namespace {

// Without a window there is nothing to draw into: frames run as headless ones and a
// capture says why it has no picture.
TEST(Renderer, WithoutAContextFramesRunAndCapturesExplainWhy) {
    Runtime runtime(RuntimeSettings{BAYLINE_ASSET_DIR, false});
    installRender(runtime);
    ASSERT_NE(runtime.service<RenderSystem>(), nullptr);
    Renderer* renderer = runtime.service<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->attached());
    for (int i = 0; i < 3; ++i) runtime.frame(1.0f / 60);
    auto shot = renderer->captureFrame();
    ASSERT_FALSE(shot);
    EXPECT_NE(shot.error().find("no GL context"), std::string::npos);
    // Text still lays out, so UI code can measure without a window.
    EXPECT_GT(renderer->text().measure("Level 01", {}).x, 0);
}

}  // namespace
}  // namespace bayline::render
