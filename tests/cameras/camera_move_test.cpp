// The orbit camera: radius and angles from drags, pinches and the scroll wheel, within its
// limits, and nothing at all while dragging is off.
#include <gtest/gtest.h>

#include "camera_world.hpp"
#include "cameras/camera_move.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {
namespace {

using input::PointerPhase;

// Each test starts from a camera that has already run one frame on its orbit around a pivot at (1,
// 0, 2), pitched 20 degrees, yawed 30 and one metre away.
class CameraMoveTest : public ::testing::Test {
protected:
    CameraMoveTest() {
        GameObject& pivot = world.runtime.createObject("Pivot");
        pivot.transform().localPosition = centre;
        camera = &world.runtime.createObject("Orbit Camera");
        // Set before the first frame, because the orbit takes its starting yaw and pitch from
        // these angles.
        camera->transform().setEulerAngles({20.0f, 30.0f, 0.0f});
        camera->addComponent<render::Camera>();
        orbit = &camera->addComponent<CameraMove>();
        orbit->target.reset(&pivot);
        orbit->canDrag = true;
        // Lies between the limits of 0.5 and 1.5 that the zoom tests reach, so the first frame
        // leaves it alone.
        orbit->distance = 1.0f;
        orbit->pinchSpeed = 1.0f;
        world.frames(1);
    }
    // Runs one frame for each event, so a press, a move and a release are seen in separate frames
    // and a move is measured from the press before it.
    void finger(PointerPhase phase, int id, glm::vec2 at) {
        world.input().queueTouch(phase, id, at);
        world.frames(1);
    }
    // Measured from the transform rather than read from distance, so it shows where the camera
    // really stands.
    [[nodiscard]] float radius() const { return glm::distance(camera->transform().position(), centre); }

    CameraWorld world;
    const glm::vec3 centre{1, 0, 2};
    GameObject* camera = nullptr;
    CameraMove* orbit = nullptr;
};

TEST_F(CameraMoveTest, OrbitsItsTargetAtTheRadiusFromTheStartAngles) {
    // The orbit keeps yaw in x and pitch in y, the reverse of the Euler angles checked below,
    // where x is the pitch.
    EXPECT_NEAR(orbit->x, 30.0f, 1e-3f);
    EXPECT_NEAR(orbit->y, 20.0f, 1e-3f);
    EXPECT_NEAR(radius(), 1.0f, 1e-4f);
    EXPECT_LT(degreesOffLine(camera->transform(), centre), 0.01f);
    const glm::vec3 angles = camera->transform().eulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 30.0f, 1e-3f);

    // Raises the point looked at, not the pivot: the camera must now aim at (1, 0.5, 2).
    orbit->yOffset = 0.5f;
    world.frames(1);
    EXPECT_LT(degreesOffLine(camera->transform(), centre + glm::vec3(0, 0.5f, 0)), 0.01f);
}

TEST_F(CameraMoveTest, OneFingerDragTurnsYawAndPitch) {
    finger(PointerPhase::Down, 1, {100, 100});
    finger(PointerPhase::Move, 1, {110, 95});   // 10 right, 5 down
    // Yaw gains 10 * 175 * 0.02 = 35 degrees and ends at 65; pitch gains 5 * 75 * 0.02 = 7.5 and
    // ends at 27.5. The 0.02 is a fixed factor and not the frame time, which is 1/60 here.
    EXPECT_NEAR(orbit->x, 30.0f + 10 * 175 * 0.02f, 1e-3f);
    EXPECT_NEAR(orbit->y, 20.0f + 5 * 75 * 0.02f, 1e-3f);
    EXPECT_NEAR(radius(), 1.0f, 1e-4f);
}

TEST_F(CameraMoveTest, PitchStopsAtItsLimits) {
    struct Case { float dragUp; float pitch; };
    // A drag of 100 pixels is worth 100 * 75 * 0.02 = 150 degrees, so from 45 the pitch would
    // reach -105 or 195 and is held at 10 or 80.
    for (const Case c : {Case{100, 10}, Case{-100, 80}}) {
        // Puts both cases at the same start; without it the second would begin at the limit the
        // first ran into.
        orbit->y = 45.0f;
        finger(PointerPhase::Down, 1, {300, 300});
        finger(PointerPhase::Move, 1, {300, 300 + c.dragUp});
        EXPECT_EQ(orbit->y, c.pitch) << c.dragUp;
        EXPECT_NEAR(camera->transform().eulerAngles().x, c.pitch, 1e-3f);
        // Ends the drag, so the press of the next case begins a new one.
        finger(PointerPhase::Up, 1, {300, 300 + c.dragUp});
    }
}

TEST_F(CameraMoveTest, PinchBeyondTheLimitsIsBackWithinThemNextFrame) {
    finger(PointerPhase::Down, 1, {100, 100});
    finger(PointerPhase::Down, 2, {200, 100});
    finger(PointerPhase::Move, 2, {400, 100});   // spread by 200 pixels: 20 metres further
    // The frame that reads the pinch leaves the distance unclamped, at 1 + 20; the limit takes
    // hold one frame later.
    EXPECT_NEAR(orbit->distance, 21.0f, 1e-4f);
    world.frames(1);
    EXPECT_EQ(orbit->distance, 1.5f);
    EXPECT_NEAR(radius(), 1.5f, 1e-4f);

    // The gap between the fingers shrinks from 300 to 50 pixels, and at 0.1 metres a pixel that
    // takes 25 off the clamped 1.5.
    finger(PointerPhase::Move, 2, {150, 100});   // closing by 250 pixels
    EXPECT_NEAR(orbit->distance, 1.5f - 25.0f, 1e-4f);
    world.frames(1);
    EXPECT_EQ(orbit->distance, 0.5f);
}

TEST_F(CameraMoveTest, ScrollWheelZoomsByItsOwnRadius) {
    world.input().addScroll({0, 1});   // "Mouse ScrollWheel" 0.1
    world.frames(1);
    EXPECT_NEAR(orbit->distance, 1.1f, 1e-5f);
    // Ten notches would add 1.0 and give 2.1. Unlike a pinch, the wheel is clamped in the same
    // frame.
    world.input().addScroll({0, 10});
    world.frames(1);
    EXPECT_EQ(orbit->distance, 1.5f);
}

TEST_F(CameraMoveTest, KeepsItsPoseWhileDraggingIsOff) {
    orbit->canDrag = false;
    const glm::vec3 position = camera->transform().position();
    const glm::quat rotation = camera->transform().rotation();
    world.input().addScroll({0, 3});
    finger(PointerPhase::Down, 1, {100, 100});
    finger(PointerPhase::Move, 1, {180, 40});
    finger(PointerPhase::Down, 2, {300, 300});
    finger(PointerPhase::Move, 2, {500, 500});
    // Compared without a tolerance, since with dragging off the pose must not even be recomputed.
    EXPECT_EQ(camera->transform().position(), position);
    EXPECT_EQ(camera->transform().rotation(), rotation);
    EXPECT_EQ(orbit->distance, 1.0f);
}

// Builds its own world for each case, because isGarage has to be set before the first frame.
TEST(CameraMove, YawIsReadAgainAfterTheSceneSettlesExceptInTheGarage) {
    for (const bool garage : {false, true}) {
        CameraWorld world;
        GameObject& camera = world.runtime.createObject("Orbit Camera");
        camera.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        auto& orbit = camera.addComponent<CameraMove>();
        orbit.isGarage = garage;
        // Six frames, enough for the start to read the yaw of 30.
        world.seconds(0.1f);
        camera.transform().setEulerAngles({0.0f, 120.0f, 0.0f});   // a level start turns the camera
        // By 0.4 seconds in all the second reading has happened outside the garage and picked up
        // 120, while the garage camera still holds 30.
        world.seconds(0.3f);
        EXPECT_NEAR(orbit.x, garage ? 30.0f : 120.0f, 1e-3f) << garage;
    }
}

}  // namespace
}  // namespace bayline::cameras
