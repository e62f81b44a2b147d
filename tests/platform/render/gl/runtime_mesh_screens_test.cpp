// Meshes built at run time, drawn in a window: dark blended strips over a pale ground, the
// vertex alpha fading one of them out along its length, and a strip rebuilt once showing
// its new shape after a single upload.
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "window_fixture.hpp"

namespace bayline::test {
namespace {

bool isRubber(glm::u8vec4 p) { return luminance(p) < 60; }

class TopCamera {
public:
    explicit TopCamera(glm::ivec2 screen) : runtime_({}) {
        runtime_.addService(std::make_unique<render::RenderSystem>()).setResolution(screen.x, screen.y, false);
        GameObject& o = runtime_.createObject("Camera");
        o.transform().localPosition = {0, 5, 0};
        o.transform().setEulerAngles({90, 0, 0});
        camera_ = &o.addComponent<render::Camera>();
        camera_->fieldOfView = 60.0f;
    }
    [[nodiscard]] glm::ivec2 pixelOf(glm::vec3 world, const render::Image& image) const {
        return toPicture(camera_->worldToScreenPoint(world), image);
    }
    // The picture's pixels over a strip of the ground, x across and z along.
    [[nodiscard]] int rubberOver(const render::Image& image, float x, float zFrom, float zTo) const {
        const glm::ivec2 a = pixelOf({x - 0.2f, 0, zFrom}, image), b = pixelOf({x + 0.2f, 0, zTo}, image);
        return countPixels(image, glm::min(a, b), glm::max(a, b), isRubber);
    }

private:
    Runtime runtime_;
    render::Camera* camera_ = nullptr;
};

TEST(RuntimeMeshScreens, StripsDrawDarkOverTheGroundFadeWithVertexAlphaAndUploadOncePerChange) {
    WindowFixture w;
    WindowRun run;
    run.scene = "RuntimeStrips";
    run.frames = 6;
    const render::Image image = w.run(run);
    ASSERT_EQ(image.width, 640);
    const TopCamera camera({640, 360});

    const glm::ivec2 ground = camera.pixelOf({-0.75f, 0, 0}, image);
    EXPECT_GT(luminance(image.at(ground.x, ground.y)), 180) << "the pale ground between strips";

    // Full alpha: dark all along.
    const int full = camera.rubberOver(image, -1.5f, -0.9f, 0.9f);
    EXPECT_GT(full, 1000);
    // Fading to alpha 0 at its far end: dark near its start, the ground shows through at its end.
    const int fading = camera.rubberOver(image, 0.0f, -0.9f, 0.9f);
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, full * 2 / 3);
    EXPECT_GT(camera.rubberOver(image, 0.0f, -0.9f, -0.6f), 0);
    EXPECT_EQ(camera.rubberOver(image, 0.0f, 0.6f, 0.9f), 0);
    const glm::ivec2 farEnd = camera.pixelOf({0, 0, 0.95f}, image);
    EXPECT_GT(luminance(image.at(farEnd.x, farEnd.y)), 160);

    // Rebuilt twice as long at frame 3: its far half shows too.
    EXPECT_GT(camera.rubberOver(image, 1.5f, 0.1f, 0.9f), full / 3);
    // Each strip uploaded when first drawn, the rebuilt one once more; none again per frame.
    EXPECT_EQ(runtimeMeshUploadsSeen(), 4);
}

}  // namespace
}  // namespace bayline::test
