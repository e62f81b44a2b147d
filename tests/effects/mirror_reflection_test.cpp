// The planar mirror: its reflection across a plane, its clip plane in view space, and what
// it makes and frees around a draw (headless, the render service names the camera being
// drawn; the reflection render itself needs a window and is checked on the garage screen).
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/mirror_reflection.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/texture.hpp"

namespace bayline::effects {
namespace {

// A mirrored point moves by twice its signed distance along the normal. For the wall, x = 5 lies 3
// in front of x = 2 and lands at 5 - 6 = -1; in the last tilted case the distance is 0.72 + 1.28 -
// 1 = 1, so the point moves by (0, -1.2, -1.6) to the origin.
TEST(MirrorGeometry, ReflectsAcrossThePlane) {
    // The plane keeps its normal in xyz and its offset in w, so dot(normal, p) + w is the signed
    // distance. The normals must have unit length, as 0.36 + 0.64 = 1 does for the tilted one.
    struct Case { glm::vec4 plane; glm::vec3 point, mirrored; };
    const std::vector<Case> cases{
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},       // the floor
        {{1, 0, 0, -2}, {5, 0, 0}, {-1, 0, 0}},      // a wall at x = 2
        {{0, 0.6f, 0.8f, -1}, {0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}},   // a point on a tilted plane stays
        {{0, 0.6f, 0.8f, -1}, {0, 1.2f, 1.6f}, {0, 0, 0}}};
    for (const Case& c : cases) {
        const glm::mat4 r = MirrorReflection::CalculateReflectionMatrix(c.plane);
        const glm::vec3 got = glm::vec3(r * glm::vec4(c.point, 1.0f));
        EXPECT_NEAR(glm::distance(got, c.mirrored), 0.0f, 1e-5f) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(glm::determinant(glm::mat3(r)), -1.0f, 1e-5f) << "a reflection turns the winding once";
    }
}

// A viewing camera above and behind a floor that carries the mirror. No draw has happened when a
// test body starts, so each test calls drawFloor itself and can change the mirror's settings
// first.
class Mirror : public ::testing::Test {
protected:
    Mirror() : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
        render::installRender(runtime);
        GameObject& viewer = runtime.createObject("Main Camera");
        viewer.transform().setPosition({0.0f, 2.0f, -6.0f});
        camera = &viewer.addComponent<render::Camera>();
        GameObject& floor = runtime.createObject("Floor");
        surface = &floor.addComponent<render::MeshRenderer>();
        paint = std::make_shared<render::Material>("Polished");
        paint->setTexture(MirrorReflection::kReflectionProperty, nullptr);   // declared, filled by the mirror
        surface->setSharedMaterial(paint);
        mirror = &floor.addComponent<MirrorReflection>();
        runtime.frame(1.0f / 60.0f);
    }
    // What the renderer does before it draws the floor for the camera.
    void drawFloor() {
        // The mirror learns its viewer from the render system, so the current camera must be set
        // before onPreRender, and it is cleared again so that no camera stays current between
        // draws.
        auto* system = runtime.service<render::RenderSystem>();
        system->setCurrentCamera(camera);
        mirror->onPreRender();
        system->setCurrentCamera(nullptr);
    }
    // Reads the material rather than the mirror, which lets tests tell what the floor would show
    // from what the mirror holds.
    std::shared_ptr<render::Texture> shown() const { return paint->getTexture(MirrorReflection::kReflectionProperty); }

    // Declared first and so destroyed last; the raw pointers below refer to components that belong
    // to its objects.
    Runtime runtime;
    render::Camera* camera = nullptr;
    render::MeshRenderer* surface = nullptr;
    std::shared_ptr<render::Material> paint;
    MirrorReflection* mirror = nullptr;
};

TEST_F(Mirror, TheClipPlaneKeepsWhatIsInFrontOfTheMirror) {
    const glm::vec4 plane = mirror->CameraSpacePlane(*camera, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}, 1.0f);
    // Takes a world point into the camera's space, where the plane is expressed, and gives its
    // signed distance: positive is the side that is kept.
    auto side = [&](glm::vec3 world) { return glm::dot(glm::vec3(plane), glm::vec3(camera->worldToCameraMatrix() * glm::vec4(world, 1.0f))) + plane.w; };
    EXPECT_GT(side({0.0f, 1.0f, 0.0f}), 0.0f) << "above the floor";
    EXPECT_LT(side({0.0f, -1.0f, 0.0f}), 0.0f) << "under it";
    // This point is above the floor yet still cut, so the plane sits more than 0.05 above the
    // mirror's surface.
    EXPECT_LT(side({0.0f, 0.05f, 0.0f}), 0.0f) << "within the clip offset";
}

TEST_F(Mirror, ADrawHandsItsTextureToTheMaterialWithAHiddenCameraThatShowsNoLayerFour) {
    // All layer bits are set, so a missing layer 4 can only be the mirror's own exclusion.
    mirror->m_ReflectLayers = -1;
    drawFloor();
    ASSERT_NE(mirror->reflectionTexture(), nullptr);
    EXPECT_EQ(shown(), mirror->reflectionTexture());
    EXPECT_EQ(mirror->reflectionTexture()->settings().width, 256);
    EXPECT_EQ(mirror->reflectionCameraCount(), 1u);
    render::Camera* reflectionCamera = nullptr;
    // Passing true matters because the camera sought is disabled.
    for (auto* c : runtime.findObjectsOfType<render::Camera>(true))
            if (c != camera) reflectionCamera = c;
    ASSERT_NE(reflectionCamera, nullptr);
    EXPECT_FALSE(reflectionCamera->enabled()) << "it draws only when the mirror asks";
    EXPECT_FALSE(reflectionCamera->showsLayer(4));
    EXPECT_TRUE(reflectionCamera->showsLayer(0));
    drawFloor();
    EXPECT_EQ(mirror->reflectionCameraCount(), 1u) << "one reflection camera per viewing camera";
    EXPECT_FALSE(MirrorReflection::insideRendering());
}

TEST_F(Mirror, ANewSizeMakesANewTextureAtTheNextDrawAndTheOldOneGoesOnlyWithItsLastUser) {
    drawFloor();
    // Weak, so this handle cannot itself keep the old texture alive; stillShown below is the owner
    // that does.
    std::weak_ptr<render::Texture> old = mirror->reflectionTexture();
    const auto stillShown = shown();   // something else still draws the old picture
    // Changing the field alone replaces nothing; the 128 wide texture appears with the following
    // draw.
    mirror->m_TextureSize = 128;
    drawFloor();
    EXPECT_EQ(mirror->reflectionTexture()->settings().width, 128);
    EXPECT_EQ(shown(), mirror->reflectionTexture());
    EXPECT_FALSE(old.expired()) << "never freed while it is in use";
    EXPECT_EQ(old.lock(), stillShown);
}

TEST_F(Mirror, ADisabledRendererDrawsAndMakesNothing) {
    surface->setEnabled(false);
    drawFloor();
    EXPECT_EQ(mirror->reflectionTexture(), nullptr);
    EXPECT_EQ(mirror->reflectionCameraCount(), 0u);
    EXPECT_EQ(shown(), nullptr);
}

// The checks follow setEnabled directly with no frame between, so the clean-up has to happen
// within that call.
TEST_F(Mirror, SwitchedOffItTakesItsTextureBackAndRemovesItsCameras) {
    drawFloor();
    ASSERT_NE(shown(), nullptr);
    mirror->setEnabled(false);
    EXPECT_EQ(shown(), nullptr) << "no stale reflection on the floor";
    EXPECT_EQ(mirror->reflectionTexture(), nullptr);
    EXPECT_EQ(mirror->reflectionCameraCount(), 0u);
    // The one left is the viewing camera; a surviving reflection camera would be counted although
    // disabled.
    EXPECT_EQ(runtime.findObjectsOfType<render::Camera>(true).size(), 1u);
}

}  // namespace
}  // namespace bayline::effects
