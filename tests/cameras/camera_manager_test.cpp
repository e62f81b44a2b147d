// The level's camera set on a small scene: the camera button, the trailer's forced camera,
// slots filled from names, and the rear view with its beeper while the car reverses.
#include <gtest/gtest.h>

#include <array>

#include "camera_world.hpp"
#include "cameras/camera_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "support/log_guard.hpp"
#include "vehicle/input_system.hpp"

namespace bayline::cameras {
namespace {

// The index here is the slot number that shown() returns, so the order has to match the manager's
// slots.
constexpr std::array kSetPaths{"Cameras/Main Camera", "Cameras/Near Camera", "Cameras/Orbit Rig/Lens"};

class CameraManagerTest : public ::testing::Test {
protected:
    // Loads the scene; `names` replaces the scene's camera names before anything starts.
    void start(std::vector<std::string> names = {}) {
        world.load("camera_set.json");
        // An empty list means the scene's own names stay, so a test that wants an empty set has to
        // clear the names after start().
        if (!names.empty()) manager().camerasName = std::move(names);
        world.frames(1);
    }
    [[nodiscard]] CameraManager& manager() const { return *world.object("Driver").getComponent<CameraManager>(); }
    [[nodiscard]] render::Camera& camera(const std::string& path) const {
        return *world.object(path).getComponent<render::Camera>();
    }
    // The slot of the one enabled camera of the set; -1 for none, -2 for several.
    [[nodiscard]] int shown() const {
        // The first enabled camera stores its slot and a second turns the result into -2, which
        // stays -2 if a third is on as well.
        int found = -1;
        for (int i = 0; i < static_cast<int>(kSetPaths.size()); ++i)
            if (camera(kSetPaths[static_cast<std::size_t>(i)]).enabled()) found = found == -1 ? i : -2;
        return found;
    }
    // Writes the flag directly, bypassing the button, then runs a frame so that the manager can
    // react before the test looks.
    void setReversing(bool on) {
        vehicle::InputSystem::instance->reversing = on;
        world.frames(1);
    }
    // Each call also checks that the frame and the camera agree, so every test that reads the rear
    // view covers that pairing.
    [[nodiscard]] bool rearViewOn() const {
        const bool cameraOn = world.object("Cameras/Rear Camera").activeSelf();
        EXPECT_EQ(world.object("Canvas/RearFrame").activeSelf(), cameraOn) << "the frame goes with the camera";
        return cameraOn;
    }
    [[nodiscard]] audio::AudioSource& beeper() const {
        return *world.object("Cameras/Reverse Beeper").getComponent<audio::AudioSource>();
    }

    CameraWorld world;
};

TEST_F(CameraManagerTest, ButtonCyclesTheSetAndWrapsRound) {
    start();
    EXPECT_TRUE(manager().canChangeCamera);
    ASSERT_EQ(manager().Cams.size(), 3u);
    EXPECT_EQ(manager().Cams[2].get(), &camera("Cameras/Orbit Rig/Lens")) << "a rig's name gives its camera";
    EXPECT_EQ(shown(), 0);
    // Starting from slot 0, four presses give 1, 2, then 0 by wrapping, then 1.
    for (const int expected : {1, 2, 0, 1}) {
        manager().NextCam();
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(manager().cameraId(), expected);
    }
}

TEST_F(CameraManagerTest, LockedButtonChangesNothing) {
    start();
    manager().canChangeCamera = false;
    manager().NextCam();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(manager().cameraId(), 0);
}

// The forced view and the button's own position are separate. One press sets the position to 1;
// forcing slots 2 and 0 changes the view only, so the next press moves from 1 to 2.
TEST_F(CameraManagerTest, ForcedCameraLeavesTheButtonsChoiceAlone) {
    start();
    manager().NextCam();
    manager().canChangeCamera = false;   // the car drives into the trailer zone
    manager().ActivateCam(2);
    manager().NextCam();
    EXPECT_EQ(shown(), 2);
    manager().canChangeCamera = true;    // and out again
    manager().ActivateCam(0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(manager().cameraId(), 1);
    manager().NextCam();
    EXPECT_EQ(shown(), 2) << "the button goes on from its own choice";
}

TEST_F(CameraManagerTest, SlotsWithoutACameraAreSkippedAndFilledOnceOneAppears) {
    test::LogRecorder log;
    {
        // The unresolved name logs an error, which is expected only until this block ends; the
        // later steps run without that allowance.
        test::ExpectLogError expected;
        start({"Main Camera", "Nowhere", "Orbit Rig"});
        EXPECT_TRUE(log.contains("camera slot 1 (\"Nowhere\")"));
        manager().NextCam();
        EXPECT_EQ(shown(), 2) << "the empty slot is passed over";
        EXPECT_EQ(manager().cameraId(), 2);
        // Slot 1 exists but has no camera, while 7 and -1 lie outside the set; none of them may
        // switch off the current view.
        for (const int slot : {1, 7, -1}) {
            manager().ActivateCam(slot);
            EXPECT_EQ(shown(), 2) << "ActivateCam(" << slot << ") keeps the view";
        }
        EXPECT_TRUE(log.contains("ActivateCam(7)"));
    }
    // The object takes the name slot 1 was looking for. Its camera starts disabled, so finding it
    // enabled later shows that the manager turned it on.
    GameObject& late = world.runtime.createObject("Nowhere");
    auto& lateCamera = late.addComponent<render::Camera>();
    lateCamera.setEnabled(false);
    manager().NextCam();   // 2 -> 0
    manager().NextCam();
    EXPECT_TRUE(lateCamera.enabled());
    // shown() looks only at the three cameras in kSetPaths, so -1 here means that all of those are
    // off.
    EXPECT_EQ(shown(), -1) << "only the new camera is on";
}

TEST_F(CameraManagerTest, EmptySetLeavesTheButtonHarmless) {
    start({"Main Camera"});
    // Cleared after the start, with the main camera already on: a press must then keep both the
    // position and the view.
    manager().camerasName.clear();
    manager().NextCam();
    EXPECT_EQ(manager().cameraId(), 0);
    EXPECT_TRUE(camera("Cameras/Main Camera").enabled());
}

TEST_F(CameraManagerTest, RearViewAndBeeperExactlyWhileReversing) {
    start();
    EXPECT_FALSE(rearViewOn());
    EXPECT_FALSE(beeper().isPlaying());
    // Repeating the cycle shows that switching off leaves nothing behind that would stop the view
    // or the beeper from coming back.
    for (int period = 0; period < 3; ++period) {
        setReversing(true);
        EXPECT_TRUE(rearViewOn()) << period;
        EXPECT_TRUE(beeper().isPlaying()) << period;
        world.seconds(0.5f);
        EXPECT_TRUE(rearViewOn());
        // Playback has run for the frame inside setReversing plus the half second. A restart on
        // every frame would hold the time near zero, and a resumed sound would read about a second
        // in the second period.
        EXPECT_NEAR(beeper().time(), 0.5f + CameraWorld::kFrame, 0.02f) << "started once, not every frame";
        EXPECT_EQ(shown(), 0) << "the chosen camera stays on under the inset";
        setReversing(false);
        EXPECT_FALSE(rearViewOn()) << period;
        EXPECT_FALSE(beeper().isPlaying()) << period;
        world.seconds(0.2f);
    }
}

// Goes through the input system's own toggle instead of setting the flag: the first call turns
// reversing on, the second off, with a frame after each for the manager to follow.
TEST_F(CameraManagerTest, ReverseButtonBringsUpTheRearView) {
    start();
    vehicle::InputSystem::instance->ToggleReversing();
    world.frames(1);
    EXPECT_TRUE(rearViewOn());
    vehicle::InputSystem::instance->ToggleReversing();
    world.frames(1);
    EXPECT_FALSE(rearViewOn());
}

}  // namespace
}  // namespace bayline::cameras
