// The shipped camera rig, wired to a camera manager the way the level scene wires it: the
// follow cameras track a car, the button cycles them, and the rear inset with its frame
// and beeper shows while reversing.
#include <gtest/gtest.h>

#include <array>

#include "camera_world.hpp"
#include "cameras/camera_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "vehicle/input_system.hpp"

namespace bayline::cameras {
namespace {

// Loads the rig once per test and runs one frame, so the components have started before a test
// drives the car or presses a button.
class CameraSetTemplateTest : public ::testing::Test {
protected:
    CameraSetTemplateTest() {
        world.load("level_rig.json");
        world.frames(1);
    }
    [[nodiscard]] GameObject& car() const { return world.object("Car"); }
    [[nodiscard]] Transform& pose(const std::string& camera) const { return world.object("CameraRig/" + camera).transform(); }
    // The named object must exist under CameraRig and carry a Camera: a wrong path throws, and the
    // component pointer is dereferenced directly.
    [[nodiscard]] render::Camera& camera(const std::string& name) const {
        return *world.object("CameraRig/" + name).getComponent<render::Camera>();
    }
    [[nodiscard]] CameraManager& manager() const { return *world.object("Driver").getComponent<CameraManager>(); }

    CameraWorld world;
};

TEST_F(CameraSetTemplateTest, FollowCamerasTrackTheCarFromBehind) {
    // Four seconds at 8 m/s take the car 32 metres along +z, which gives the follow cameras time
    // to fall in behind it.
    world.drive(car(), {0, 0, 8}, 4.0f);
    const glm::vec3 carAt = car().transform().position();
    // The poses of all three are checked, whichever of them is enabled at the moment.
    for (const char* name : {"Main Camera", "Near Camera", "Top Camera"}) {
        const glm::vec3 offset = pose(name).position() - carAt;
        // The car heads for +z, so a camera behind it has the smaller z.
        EXPECT_LT(offset.z, -0.5f) << name << " is behind the car";
        EXPECT_GT(offset.y, 1.0f) << name << " is above it";
        EXPECT_LT(degreesOffLine(pose(name), carAt), 20.0f) << name << " looks at it";
    }
}

TEST_F(CameraSetTemplateTest, ButtonCyclesTheThreeFollowCameras) {
    const std::array names{"Main Camera", "Near Camera", "Top Camera"};
    // The rig starts on entry 0, so the presses give 1, then 2, then wrap round to 0.
    for (const int expected : {1, 2, 0}) {
        manager().NextCam();
        // Looks at every camera after each press, so a camera left on fails the test as surely as
        // one not switched on.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(camera(names[static_cast<std::size_t>(i)]).enabled(), i == expected) << names[i];
    }
    // After the full cycle the runtime's main camera must again be the component on Main Camera.
    EXPECT_EQ(render::Camera::main(world.runtime), &camera("Main Camera"));
}

TEST_F(CameraSetTemplateTest, RearInsetLooksBackOverTheCarWhileReversing) {
    world.drive(car(), {0, 0, 2}, 1.0f);
    // Reversing is switched through the shared input instance, as a button would do it; the
    // negative velocity below only moves the car.
    vehicle::InputSystem::instance->ToggleReversing();
    // The car backs away without turning, so it still faces +z while its velocity points to -z.
    world.drive(car(), {0, 0, -2}, 1.0f);
    GameObject& rear = world.object("CameraRig/Rear Camera");
    // Stops the test here if the inset is off, since the pose checks below would mean nothing.
    ASSERT_TRUE(rear.activeInHierarchy());
    EXPECT_TRUE(world.object("CameraRig/Rear Frame").activeInHierarchy());
    EXPECT_TRUE(world.object("CameraRig/Reverse Beeper").getComponent<audio::AudioSource>()->isPlaying());
    const glm::vec3 carAt = car().transform().position();
    // The rear camera stands more than 2 metres ahead of the nose direction's origin, the car's
    // position, and looks back across the car toward -z.
    EXPECT_GT(rear.transform().position().z, carAt.z + 2.0f) << "in front of the car";
    EXPECT_LT(degreesOffLine(rear.transform(), carAt), 1.0f);
    EXPECT_LT(rear.transform().forward().z, 0.0f) << "looking backwards";

    const render::Camera& inset = camera("Rear Camera");
    EXPECT_GT(inset.depth, camera("Main Camera").depth) << "drawn over the chosen camera";
    // The border is given in canvas units and the camera's rectangle in fractions of the screen,
    // so the fractions are scaled by 1280 x 720 before comparing. An inset 0.25 wide would need a
    // border of 320.
    const ui::Rect frame = world.object("CameraRig/Rear Frame/Border").getComponent<ui::RectTransform>()->canvasRect();
    const glm::vec2 canvas{1280.0f, 720.0f};
    EXPECT_NEAR(frame.x, inset.rect.x * canvas.x, 0.5f) << "the frame surrounds the inset";
    EXPECT_NEAR(frame.y, inset.rect.y * canvas.y, 0.5f);
    // The z and w of the camera's rectangle hold its width and height.
    EXPECT_NEAR(frame.width, inset.rect.z * canvas.x, 0.5f);
    EXPECT_NEAR(frame.height, inset.rect.w * canvas.y, 0.5f);

    vehicle::InputSystem::instance->ToggleReversing();
    // One frame lets the rig act on the second toggle.
    world.frames(1);
    EXPECT_FALSE(rear.activeInHierarchy());
    EXPECT_FALSE(world.object("CameraRig/Rear Frame").activeInHierarchy());
}

}  // namespace
}  // namespace bayline::cameras
