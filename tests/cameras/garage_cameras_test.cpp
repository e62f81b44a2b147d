// The turntable's turning rate and the free inspection camera: its speed on the first
// frame of a key and while held, opposite keys cancelling, the zoom held within 10..30
// degrees, and the toggle key switching it off until ToggleEnable.
#include <gtest/gtest.h>

#include "cameras/camera_world.hpp"
#include "cameras/free_roam_camera.hpp"
#include "cameras/rotator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {
namespace {

using input::Key;

// No target is assigned, so the rotator must fall back to the object it sits on, as the last check
// confirms.
TEST(Rotator, TurnsItsOwnObjectByDirTimesSpeedPerSecond) {
    CameraWorld world;
    GameObject& table = world.runtime.createObject("Turntable");
    auto& rotator = table.addComponent<Rotator>();
    rotator.dir = {0.0f, 1.0f, 0.0f};
    rotator.speed = 30.0f;
    world.frames(1);   // start
    const float before = table.transform().eulerAngles().y;
    // Sixty frames of 30 / 60 = 0.5 degrees each; the total stays far from 360, so the plain
    // difference of the angles is valid.
    world.seconds(1.0f);
    EXPECT_NEAR(table.transform().eulerAngles().y - before, 30.0f, 0.1f);
    EXPECT_EQ(rotator.target.get(), &table);
}

class FreeRoam : public ::testing::Test {
protected:
    // Sets the field of view and the options before the first frame, which is when the roaming
    // camera takes over the 20 degrees as its own fov.
    FreeRoam() : object(world.runtime.createObject("Inspect Camera")) {
        camera = &object.addComponent<render::Camera>();
        camera->fieldOfView = 20.0f;
        roam = &object.addComponent<FreeRoamCamera>();
        // Keeps the camera facing +z, so W moves it along z alone.
        roam->allowRotation = false;
        roam->ToggleButton = Key::F;
        world.frames(1);
    }
    // Changes the key state without running a frame; the key stays down until it is released by
    // another call.
    void hold(Key key, bool down) { world.input().setKeyState(key, down); }
    // Must be declared before object, whose reference is bound to something this world creates.
    CameraWorld world;
    GameObject& object;
    render::Camera* camera = nullptr;
    FreeRoamCamera* roam = nullptr;
};

TEST_F(FreeRoam, StartsAtTheInitialSpeedAndGainsWhileTheKeyIsHeld) {
    EXPECT_FLOAT_EQ(roam->fov, 20.0f);
    hold(Key::W, true);
    world.frames(1);
    // The first frame moves at exactly the initial speed, 10 / 60 = 0.167 metres, with no gain
    // added yet.
    EXPECT_FLOAT_EQ(roam->currentSpeed, 10.0f);
    EXPECT_NEAR(object.transform().position().z, 10.0f / 60.0f, 1e-4f);
    world.seconds(2.0f);
    // The gain is 0.05 per second held, so two seconds give 10.1.
    EXPECT_NEAR(roam->currentSpeed, 10.0f + 0.05f * 2.0f, 1e-3f);
    hold(Key::W, false);
    world.frames(1);
    // Release drops the speed to zero at once, so the next press begins at the initial speed
    // again.
    EXPECT_FLOAT_EQ(roam->currentSpeed, 0.0f);
    EXPECT_FALSE(roam->moving);
}

TEST_F(FreeRoam, OppositeKeysCancelButCountAsMoving) {
    hold(Key::D, true);
    hold(Key::A, true);
    world.frames(10);
    // moving tells that keys are down, not that the position changes.
    EXPECT_TRUE(roam->moving);
    EXPECT_NEAR(glm::length(object.transform().position()), 0.0f, 1e-5f);
}

TEST_F(FreeRoam, ZoomStaysWithin10And30Degrees) {
    // Starts at 20, in the middle of the range, and pushes hard against one end and then the
    // other. Checking after every frame also catches an overshoot that lasts a single frame.
    for (const float notches : {-40.0f, 40.0f}) {
        for (int i = 0; i < 30; ++i) {
            world.input().addScroll({0.0f, notches});
            world.frames(1);
            EXPECT_GE(camera->fieldOfView, FreeRoamCamera::kMinFov);
            EXPECT_LE(camera->fieldOfView, FreeRoamCamera::kMaxFov);
        }
    }
}

TEST_F(FreeRoam, TheToggleKeyStopsItUntilToggleEnable) {
    hold(Key::F, true);
    // One frame with the key down is enough to switch the camera off.
    world.frames(1);
    hold(Key::F, false);
    EXPECT_FALSE(roam->Enable);
    const glm::vec3 parked = object.transform().position();
    hold(Key::W, true);
    world.frames(30);
    EXPECT_EQ(object.transform().position(), parked) << "no key moves it while switched off";
    // W is still held, so movement resumes without a new press.
    roam->ToggleEnable();
    world.frames(5);
    EXPECT_GT(object.transform().position().z, parked.z);
}

}  // namespace
}  // namespace bayline::cameras
