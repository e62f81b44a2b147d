#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {
namespace {

constexpr float kTol = 1e-3f;

#define EXPECT_VEC_NEAR(a, b, tol)         \
    do {                                   \
        const auto _a = (a);               \
        const auto _b = (b);               \
        for (int _i = 0; _i < _a.length(); ++_i) EXPECT_NEAR(_a[_i], _b[_i], tol) << "component " << _i; \
    } while (0)

class CameraMaths : public ::testing::Test {
protected:
    CameraMaths() : runtime({}) {
        system = &runtime.addService(std::make_unique<RenderSystem>());
        system->setResolution(1280, 720, false);
    }
    Camera& makeCamera(glm::vec3 position = glm::vec3(0.0f), glm::vec3 eulerDeg = glm::vec3(0.0f)) {
        GameObject& o = runtime.createObject("Cam");
        o.transform().localPosition = position;
        o.transform().setEulerAngles(eulerDeg);
        return o.addComponent<Camera>();
    }
    Runtime runtime;
    RenderSystem* system = nullptr;
};

TEST_F(CameraMaths, APointStraightAheadLandsAtTheScreenCentre) {
    Camera& cam = makeCamera({3, 2, -5}, {10, 30, 0});
    const glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    EXPECT_VEC_NEAR(cam.worldToScreenPoint(ahead), glm::vec3(640, 360, 10), kTol);
}

TEST_F(CameraMaths, FieldOfViewAndAspectPlacePointsAtTheEdges) {
    // 90 degrees vertical: at distance 1 the view is 2 high and 2 * 16/9 wide.
    Camera& cam = makeCamera();
    cam.fieldOfView = 90.0f;
    EXPECT_NEAR(cam.aspect(), 16.0f / 9.0f, 1e-6);
    EXPECT_VEC_NEAR(cam.worldToScreenPoint({0, 1, 1}), glm::vec3(640, 720, 1), kTol);
    EXPECT_VEC_NEAR(cam.worldToScreenPoint({16.0f / 9.0f * 2, 0, 2}), glm::vec3(1280, 360, 2), kTol);
    // World +x is the camera's right: it shows on the right half, not mirrored.
    EXPECT_GT(cam.worldToScreenPoint({1, 0, 5}).x, 640.0f);
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -5}).z, 0.0f);   // behind the camera
}

TEST_F(CameraMaths, AScreenRayGoesThroughTheWorldPointUnderThatPixel) {
    Camera& cam = makeCamera();
    cam.fieldOfView = 90.0f;
    // The top-right corner pixel looks along (16/9, 1, 1); the ray starts on the near plane.
    const Ray corner = cam.screenPointToRay({1280, 720});
    EXPECT_VEC_NEAR(corner.origin, glm::vec3(16.0f / 9.0f, 1, 1) * cam.nearClipPlane, kTol);
    EXPECT_VEC_NEAR(corner.direction, glm::normalize(glm::vec3(16.0f / 9.0f, 1, 1)), kTol);

    // Picking from a turned camera: the pixel a box sits under sends a ray through it.
    Camera& turned = makeCamera({0, 5, -10}, {20, -15, 0});
    const glm::vec3 box{-2.0f, 0.5f, 3.0f};
    const glm::vec3 pixel = turned.worldToScreenPoint(box);
    const Ray pick = turned.screenPointToRay({pixel.x, pixel.y});
    const float along = glm::dot(box - pick.origin, pick.direction);
    EXPECT_VEC_NEAR(pick.getPoint(along), box, kTol);
    EXPECT_NEAR(glm::length(pick.direction), 1.0f, 1e-5);
    EXPECT_VEC_NEAR(turned.screenPointToRay({640, 360}).direction, turned.transform().forward(), kTol);
}

struct ProjectionCase {
    const char* name;
    bool orthographic;
    glm::vec4 rect;
};

class ScreenRoundTrip : public CameraMaths, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ScreenRoundTrip, ScreenToWorldUndoesWorldToScreen) {
    Camera& cam = makeCamera({1, 3, -4}, {15, 40, 5});
    cam.orthographic = GetParam().orthographic;
    cam.rect = GetParam().rect;
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, -1, 7), glm::vec3(-3, 2, 1)}) {
        const glm::vec3 screen = cam.worldToScreenPoint(p);
        EXPECT_VEC_NEAR(cam.screenToWorldPoint(screen), p, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenRoundTrip,
                         ::testing::Values(ProjectionCase{"Perspective", false, {0, 0, 1, 1}},
                                           ProjectionCase{"Orthographic", true, {0, 0, 1, 1}},
                                           ProjectionCase{"Inset", false, {0.7f, 0.7f, 0.3f, 0.3f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraMaths, AViewportRectPutsTheViewInItsPartOfTheScreen) {
    // The rear-view inset in the top right corner.
    Camera& cam = makeCamera();
    cam.rect = {0.7f, 0.7f, 0.3f, 0.3f};
    EXPECT_VEC_NEAR(cam.pixelRect(), glm::vec4(896, 504, 384, 216), kTol);
    EXPECT_VEC_NEAR(cam.worldToScreenPoint({0, 0, 5}), glm::vec3(1088, 612, 5), kTol);
    // A rect reaching past the edge is cut at the screen.
    cam.rect = {0.8f, -0.5f, 0.5f, 1.0f};
    EXPECT_VEC_NEAR(cam.pixelRect(), glm::vec4(1024, 0, 256, 360), kTol);

    cam.targetTexture = std::make_shared<RenderTexture>("Mirror", RenderTextureSettings{256, 128, 16, 1});
    cam.rect = {0, 0, 1, 1};
    EXPECT_NEAR(cam.aspect(), 2.0f, 1e-6);
    EXPECT_VEC_NEAR(cam.worldToScreenPoint({0, 0, 5}), glm::vec3(128, 64, 5), kTol);
}

TEST_F(CameraMaths, AnObliqueProjectionClipsAtTheGivenPlaneInstead) {
    Camera& cam = makeCamera();
    // A plane 4 m ahead facing the camera's view direction (view space looks down -z):
    // everything nearer than 4 m is cut away.
    const glm::vec4 plane(0, 0, -1, -4);
    const glm::mat4 oblique = cam.calculateObliqueMatrix(plane);
    auto ndcDepth = [&](glm::vec3 view) {
        const glm::vec4 clip = oblique * glm::vec4(view, 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth({0.5f, -0.3f, -4.0f}), -1.0f, 1e-4);   // on the plane: the new near plane
    EXPECT_LT(ndcDepth({0, 0, -3.0f}), -1.0f);                  // before it: clipped
    EXPECT_GT(ndcDepth({0, 0, -20.0f}), -1.0f);                 // behind it: kept
    // Screen positions do not change, only depth.
    const glm::vec4 a = oblique * glm::vec4(1, 1, -10, 1);
    const glm::vec4 b = cam.projectionMatrix() * glm::vec4(1, 1, -10, 1);
    EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-5);
    EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-5);
}

TEST_F(CameraMaths, CamerasDrawInDepthOrderAndMainIsTheTaggedOne) {
    Camera& rear = makeCamera();
    rear.depth = 2;
    Camera& chase = makeCamera();
    chase.depth = -1;
    chase.gameObject().tag = "MainCamera";
    Camera& off = makeCamera();
    off.setEnabled(false);
    off.gameObject().tag = "MainCamera";
    EXPECT_EQ(system->cameras(runtime), (std::vector<Camera*>{&chase, &rear}));
    EXPECT_EQ(Camera::main(runtime), &chase);
    chase.setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), nullptr);
}

}  // namespace
}  // namespace bayline::render
