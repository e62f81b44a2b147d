#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace bayline::ui::test {
namespace {

struct ScreenCase {
    glm::vec2 screen;
    float match;
    glm::vec2 canvasUnits;   // the canvas size the screen gives, worked out by hand
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

RectTransform& anchored(RectTransform& rt, glm::vec2 corner, glm::vec2 inward) {
    rt.anchorMin = rt.anchorMax = rt.pivot = corner;
    rt.anchoredPosition = inward;
    rt.sizeDelta = {100, 50};
    return rt;
}

// Elements anchored to the corners keep 30 x 20 units from their edges, a centred one stays
// centred and a stretched one keeps its 10-unit inset, whatever the screen.
TEST_P(CanvasScaling, AnchoredElementsKeepToTheirEdges) {
    const ScreenCase& c = GetParam();
    ui->setScreenSize(c.screen);
    GameObject& root = canvas();
    root.getComponent<Canvas>()->matchWidthOrHeight = c.match;
    auto make = [&](const char* name) -> RectTransform& {
        return runtime.createObject(name, &root).addComponent<RectTransform>();
    };
    RectTransform& lowerLeft = anchored(make("LL"), {0, 0}, {30, 20});
    RectTransform& lowerRight = anchored(make("LR"), {1, 0}, {-30, 20});
    RectTransform& upperLeft = anchored(make("UL"), {0, 1}, {30, -20});
    RectTransform& upperRight = anchored(make("UR"), {1, 1}, {-30, -20});
    RectTransform& centre = anchored(make("Centre"), {0.5f, 0.5f}, {0, 0});
    RectTransform& stretched = make("Stretched");
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    stretched.sizeDelta = {-20, -20};

    const glm::vec2 size = root.getComponent<Canvas>()->size();
    EXPECT_NEAR(size.x, c.canvasUnits.x, 0.01f);
    EXPECT_NEAR(size.y, c.canvasUnits.y, 0.01f);
    const float w = c.canvasUnits.x;
    const float h = c.canvasUnits.y;
    auto expectRect = [](const Rect& r, Rect want, const char* what) {
        EXPECT_NEAR(r.x, want.x, 0.01f) << what;
        EXPECT_NEAR(r.y, want.y, 0.01f) << what;
        EXPECT_NEAR(r.width, want.width, 0.01f) << what;
        EXPECT_NEAR(r.height, want.height, 0.01f) << what;
    };
    expectRect(lowerLeft.canvasRect(), {30, 20, 100, 50}, "lower left");
    expectRect(lowerRight.canvasRect(), {w - 130, 20, 100, 50}, "lower right");
    expectRect(upperLeft.canvasRect(), {30, h - 70, 100, 50}, "upper left");
    expectRect(upperRight.canvasRect(), {w - 130, h - 70, 100, 50}, "upper right");
    expectRect(stretched.canvasRect(), {10, 10, w - 20, h - 20}, "stretched");

    const float scale = c.screen.y / h;
    const Rect screen = upperRight.screenRect();
    EXPECT_NEAR(c.screen.x - (screen.x + screen.width), 30 * scale, 0.05f) << "edge distance in pixels";
    EXPECT_NEAR(c.screen.y - (screen.y + screen.height), 20 * scale, 0.05f);
    const glm::vec2 mid = centre.screenCentre();
    EXPECT_NEAR(mid.x, c.screen.x / 2, 0.01f);
    EXPECT_NEAR(mid.y, c.screen.y / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling, ::testing::Values(
    ScreenCase{{1280, 720}, 1.0f, {1280, 720}},
    ScreenCase{{2400, 1080}, 1.0f, {1600, 720}},    // a phone: 1.5 pixels per unit, wider canvas
    ScreenCase{{1024, 768}, 1.0f, {960, 720}},
    ScreenCase{{720, 1280}, 1.0f, {405, 720}},      // portrait: 16/9 pixels per unit
    ScreenCase{{1024, 768}, 0.0f, {1280, 960}}));   // matching the width instead

TEST_F(UiTest, NestedRectsRotateAndScaleAboutTheirPivot) {
    GameObject& root = canvas();
    GameObject& panel = element(root, "Panel", {100, 100}, {400, 200});
    RectTransform& inner = runtime.createObject("Inner", &panel).addComponent<RectTransform>();
    inner.anchorMin = inner.anchorMax = {1, 1};   // the panel's upper right corner, (500, 300)
    inner.sizeDelta = {40, 20};
    inner.transform().localRotation = quatFromEuler({0, 0, 90});   // anticlockwise
    const auto corners = inner.worldCorners();
    // Unrotated, the lower-left corner would be at (480, 290); a quarter turn about (500, 300)
    // takes it to (510, 280).
    EXPECT_NEAR(corners[0].x, 510, 1e-3);
    EXPECT_NEAR(corners[0].y, 280, 1e-3);
    inner.transform().localRotation = glm::quat(1, 0, 0, 0);
    inner.transform().localScale = {2, 2, 1};
    const Rect r = inner.canvasRect();
    EXPECT_NEAR(r.width, 80, 1e-3);
    EXPECT_NEAR(r.x, 460, 1e-3);
    EXPECT_EQ(inner.screenCentre(), glm::vec2(500, 300));
}

// A component that caches a screen position, as an on-screen steering wheel does with its
// centre, and recomputes it when the screen changes.
class CentreWatcher final : public Component {
public:
    glm::vec2 centre{0.0f};
    int recomputed = 0;
    void start() override { recompute(); }
    void update() override {
        if (runtime().service<UiSystem>()->screenGeneration() != seen_) recompute();
    }

private:
    void recompute() {
        seen_ = runtime().service<UiSystem>()->screenGeneration();
        const auto c = getComponent<RectTransform>()->worldCorners();
        // x from corner 0, y from corner 2, as the wheel measures its rectangle.
        const float width = c[2].x - c[0].x;
        const float height = c[2].y - c[0].y;
        centre = {c[0].x + width / 2, c[2].y - height / 2};
        ++recomputed;
    }
    long seen_ = -1;
};

TEST_F(UiTest, AScreenChangeLetsCachedPositionsFollow) {
    GameObject& root = canvas();
    GameObject& wheel = element(root, "Wheel", {100, 100}, {200, 200});
    auto& watcher = wheel.addComponent<CentreWatcher>();
    frame();
    EXPECT_EQ(watcher.centre, glm::vec2(200, 200));
    frame();
    EXPECT_EQ(watcher.recomputed, 1) << "nothing changed";

    ui->setScreenSize({2400, 1080});
    frame();
    EXPECT_EQ(watcher.recomputed, 2);
    EXPECT_EQ(watcher.centre, glm::vec2(300, 300));

    // Sizes read from another service (the render resolution) count the same way, and a
    // minimised window's zero size is ignored.
    glm::vec2 window{1280, 720};
    ui->setScreenSizeSource([&window] { return window; });
    frame();
    EXPECT_EQ(watcher.centre, glm::vec2(200, 200));
    const long generation = ui->screenGeneration();
    window = {0, 0};
    frame();
    EXPECT_EQ(ui->screenGeneration(), generation);
    EXPECT_EQ(ui->screenSize(), glm::vec2(1280, 720));
}

}  // namespace
}  // namespace bayline::ui::test
