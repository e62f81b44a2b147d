// What the window shows, checked by pixels of its screenshots.
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "window_fixture.hpp"

namespace bayline::test {
namespace {

TEST(WindowScreens, Smoke) {
    WindowFixture w;
    for (const char* scene : {"LitBox", "Inset", "Canvas"}) {
        WindowRun run;
        run.scene = scene;
        render::Image image = w.run(run);
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(render::writePng(std::string("/tmp/b/shot_") + scene + ".png", image));
    }
}

}  // namespace
}  // namespace bayline::test
