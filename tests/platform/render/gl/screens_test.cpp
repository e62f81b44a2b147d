// What the window shows, checked by pixels of its screenshots: objects where the camera
// maths puts them, lit and shadowed, a second camera's inset, and canvases anchored to
// the screen's edges at any aspect.
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "support/log_guard.hpp"
#include "window_fixture.hpp"

namespace bayline::test {
namespace {

bool isRed(glm::u8vec4 p) { return p.r > 120 && p.r > p.g + 60 && p.r > p.b + 60; }
bool isYellow(glm::u8vec4 p) { return p.r > 180 && p.g > 150 && p.b < 90; }
bool isWhite(glm::u8vec4 p) { return p.r > 215 && p.g > 215 && p.b > 215; }
bool isBlack(glm::u8vec4 p) { return p.r < 40 && p.g < 40 && p.b < 40; }
bool isButtonBlue(glm::u8vec4 p) { return p.b > 150 && p.b > p.r + 90 && p.g > 60; }

WindowRun screenshotOf(const char* scene, glm::ivec2 size = {640, 360}) {
    WindowRun run;
    run.scene = scene;
    run.size = size;
    return run;
}

// The fixture's camera, rebuilt headless, says where things must appear.
class FixtureCamera {
public:
    FixtureCamera(glm::vec3 position, glm::vec3 euler, float fov, glm::ivec2 screen) : runtime_({}) {
        runtime_.addService(std::make_unique<render::RenderSystem>()).setResolution(screen.x, screen.y, false);
        GameObject& o = runtime_.createObject("Camera");
        o.transform().localPosition = position;
        o.transform().setEulerAngles(euler);
        camera_ = &o.addComponent<render::Camera>();
        camera_->fieldOfView = fov;
    }
    [[nodiscard]] glm::ivec2 pixelOf(glm::vec3 world, const render::Image& image) const {
        const glm::ivec2 p = toPicture(camera_->worldToScreenPoint(world), image);
        const bool inside = p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height;
        EXPECT_TRUE(inside) << "(" << world.x << ", " << world.y << ", " << world.z << ") is off the picture";
        return inside ? p : glm::ivec2(0);
    }

private:
    Runtime runtime_;
    render::Camera* camera_ = nullptr;
};

TEST(WindowScreens, ALitBoxStandsWhereTheCameraPutsItAndCastsAShadow) {
    WindowFixture w;
    const render::Image image = w.run(screenshotOf("LitBox"));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);
    const FixtureCamera camera({0, 3, -7}, {18, 0, 0}, 55.0f, {640, 360});

    const glm::ivec2 boxFront = camera.pixelOf({0, 0.75f, -0.76f}, image);
    EXPECT_TRUE(isRed(image.at(boxFront.x, boxFront.y))) << "box front at " << boxFront.x << "," << boxFront.y;
    // A red patch around that point, none far to its sides.
    EXPECT_GT(countPixels(image, boxFront - 10, boxFront + 10, isRed), 350);
    EXPECT_EQ(countPixels(image, {0, 0}, {200, 360}, isRed), 0);

    // The sun comes from the front left: the ground right behind the box lies in its shadow.
    const glm::vec4 lit = glm::vec4(image.at(camera.pixelOf({-2.0f, 0, -0.5f}, image).x, camera.pixelOf({-2.0f, 0, -0.5f}, image).y));
    const glm::ivec2 shadowPixel = camera.pixelOf({1.4f, 0, 0.3f}, image);
    const glm::u8vec4 shadow = image.at(shadowPixel.x, shadowPixel.y);
    EXPECT_GT(luminance(glm::u8vec4(lit)), luminance(shadow) + 40) << "shadow at " << shadowPixel.x << "," << shadowPixel.y;

    // Sky above the horizon: blue over the top of the picture.
    const glm::u8vec4 sky = image.at(320, 4);
    EXPECT_GT(sky.b, sky.r + 30);
}

TEST(WindowScreens, ASecondCameraDrawsOnlyItsLayersIntoItsInset) {
    WindowFixture w;
    const render::Image image = w.run(screenshotOf("Inset"));
    // Rect (0.6, 0.6, 0.35, 0.35) of 640x360, counted from the bottom left.
    const glm::ivec2 insetMin(384, 360 - 342), insetMax(608, 360 - 216);
    const glm::u8vec4 background = image.at(insetMin.x + 6, insetMin.y + 6);
    EXPECT_NEAR(background.r, 26, 6);
    EXPECT_NEAR(background.g, 31, 6);
    EXPECT_NEAR(background.b, 89, 6);
    EXPECT_TRUE(isYellow(image.at((insetMin.x + insetMax.x) / 2, (insetMin.y + insetMax.y) / 2)));
    // The main camera's culling mask leaves the rear-only ball out of the main view.
    const int yellowInInset = countPixels(image, insetMin, insetMax, isYellow);
    EXPECT_GT(yellowInInset, 500);
    EXPECT_EQ(countPixels(image, {0, 0}, {640, 360}, isYellow), yellowInInset);
    // Just outside the inset the main view goes on.
    const glm::u8vec4 outside = image.at(insetMin.x - 4, insetMin.y + 20);
    EXPECT_GT(outside.b, 150);

    const FixtureCamera main({0, 2, -6}, {10, 0, 0}, 60.0f, {640, 360});
    const glm::ivec2 box = main.pixelOf({0, 0.5f, -0.51f}, image);
    const glm::u8vec4 green = image.at(box.x, box.y);
    EXPECT_GT(green.g, green.r + 60);
}

struct CanvasCase {
    glm::ivec2 size;
};
class CanvasScreens : public ::testing::TestWithParam<CanvasCase> {};

// The canvas matches the 720-high reference by height: at 360 pixels one unit is half a
// pixel, whatever the width, and each element keeps to the corner it is anchored to.
TEST_P(CanvasScreens, AnchoredButtonAndLabelKeepToTheirCornersWithTheirText) {
    const glm::ivec2 size = GetParam().size;
    WindowFixture w;
    const render::Image image = w.run(screenshotOf("Canvas", size));
    ASSERT_EQ(image.width, size.x);

    // Play: 260x110 units, 30 units in from the bottom-right corner.
    const glm::ivec2 buttonMin(size.x - 145, size.y - 70), buttonMax(size.x - 15, size.y - 15);
    EXPECT_TRUE(isButtonBlue(image.at(buttonMin.x + 8, (buttonMin.y + buttonMax.y) / 2)));
    EXPECT_FALSE(isButtonBlue(image.at(buttonMin.x - 8, (buttonMin.y + buttonMax.y) / 2)));
    EXPECT_GT(countPixels(image, buttonMin, buttonMax, isWhite), 150) << "the label PLAY";

    // Score panel: 360x90 units, 20 units from the top-left corner, dark text on it.
    const glm::ivec2 panelMin(10, 10), panelMax(190, 55);
    EXPECT_TRUE(isWhite(image.at(panelMin.x + 4, panelMax.y - 4)));
    EXPECT_GT(countPixels(image, panelMin, panelMax, isBlack), 150) << "the text Score 250";
    EXPECT_EQ(countPixels(image, {panelMax.x + 2, 0}, {size.x, panelMin.y}, isBlack), 0);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CanvasScreens,
                         ::testing::Values(CanvasCase{{640, 360}}, CanvasCase{{480, 360}}, CanvasCase{{800, 360}}),
                         [](const auto& info) { return std::to_string(info.param.size.x) + "x" + std::to_string(info.param.size.y); });

TEST(WindowScreens, APressedButtonLooksPressedInAScriptedRun) {
    WindowFixture w;
    WindowRun run;
    run.scene = "Canvas";
    const std::string up = w.file("up.png").string(), down = w.file("down.png").string();
    // Console pointers are in reference pixels: the button's centre is at (1120, 85).
    run.script = {"frames 2", "screenshot " + up, "pointer down 1120 85", "frames 2", "screenshot " + down};
    const render::Image pressed = w.run(run);
    EXPECT_EQ(w.lastExitCode(), 0);
    auto released = render::readImageFile(up);
    ASSERT_TRUE(released) << released.error();
    const glm::ivec2 at(640 - 137, 317);
    const glm::u8vec4 before = released.value().at(at.x, at.y), after = pressed.at(at.x, at.y);
    EXPECT_TRUE(isButtonBlue(before));
    EXPECT_LT(after.b, before.b - 20) << "the pressed tint darkens the button";
    EXPECT_GT(after.b, after.r + 60) << "and keeps its colour";
}

TEST(WindowScreens, AMissingSpriteIsReportedAndDrawnAsACheckerInstead) {
    WindowFixture w;
    LogRecorder log;
    render::Image image;
    {
        ExpectLogError expected;
        image = w.run(screenshotOf("MissingSprite"));
    }
    EXPECT_TRUE(log.contains("no_such_logo"));
    auto pink = [](glm::u8vec4 p) { return p.r > 200 && p.g < 40 && p.b > 150; };
    EXPECT_GT(countPixels(image, {220, 80}, {420, 280}, pink), 5000);
}

// The box's material is repainted before each draw, blue and green by turns.
TEST(WindowScreens, AMaterialChangedJustBeforeDrawingShowsInThatDraw) {
    WindowFixture w;
    WindowRun run = screenshotOf("Repaint");
    run.frames = 5;
    const render::Image image = w.run(run);
    const FixtureCamera camera({0, 3, -7}, {18, 0, 0}, 55.0f, {640, 360});
    const glm::ivec2 boxFront = camera.pixelOf({0, 0.75f, -0.76f}, image);
    auto isBlue = [](glm::u8vec4 p) { return p.b > 120 && p.b > p.r + 60 && p.b > p.g + 40; };
    auto isGreen = [](glm::u8vec4 p) { return p.g > 120 && p.g > p.r + 60 && p.g > p.b + 40; };
    const bool blue = repaintedBlueLast();
    EXPECT_GT(countPixels(image, boxFront - 10, boxFront + 10, blue ? +isBlue : +isGreen), 350) << (blue ? "blue" : "green");
    EXPECT_EQ(countPixels(image, boxFront - 10, boxFront + 10, blue ? +isGreen : +isBlue), 0);
}

// Without a sun: a point light pools on the ground near it, an emissive material glows.
TEST(WindowScreens, PointLightsReachTheirRangeAndEmissionGlowsInTheDark) {
    WindowFixture w;
    const render::Image image = w.run(screenshotOf("Night"));
    const FixtureCamera camera({0, 4, -6}, {35, 0, 0}, 60.0f, {640, 360});
    const glm::ivec2 pool = camera.pixelOf({-2, 0, -0.3f}, image), beyond = camera.pixelOf({-2, 0, 5.0f}, image);
    const glm::u8vec4 lit = image.at(pool.x, pool.y), dark = image.at(beyond.x, beyond.y);
    EXPECT_GT(luminance(lit), luminance(dark) + 50);
    EXPECT_GT(lit.r, lit.b + 40) << "the lamp's orange";
    const glm::ivec2 glow = camera.pixelOf({2, 0.5f, -0.51f}, image);
    EXPECT_TRUE(isRed(image.at(glow.x, glow.y)));
    EXPECT_GT(image.at(glow.x, glow.y).r, 200);
}

// A camera drawing into a render texture, shown on a quad in the main view, and an
// immediate-mode label over everything.
TEST(WindowScreens, ARenderTextureShowsItsCameraAndLabelsDrawOnTop) {
    WindowFixture w;
    const render::Image image = w.run(screenshotOf("Monitor"));
    const FixtureCamera main({0, 0, -5}, {0, 0, 0}, 60.0f, {640, 360});
    const glm::ivec2 centre = main.pixelOf({0, 0, 0}, image);
    const glm::ivec2 edge = main.pixelOf({1.8f, 1.3f, 0}, image);   // inside the quad, off the subject
    EXPECT_TRUE(isYellow(image.at(centre.x, centre.y)));
    const glm::u8vec4 feedBackground = image.at(edge.x, edge.y);
    EXPECT_GT(feedBackground.r, 150);
    EXPECT_LT(feedBackground.g, 60);
    // Outside the quad the main camera's own background.
    EXPECT_LT(image.at(5, 300).r, 30);
    // "Feed live" in the top-left 400x40 pixels.
    EXPECT_GT(countPixels(image, {10, 10}, {410, 50}, isYellow), 60);
}

}  // namespace
}  // namespace bayline::test
