// The switcher of whole camera objects: exactly one active, entry 0 the "Main Camera".
#include <gtest/gtest.h>

#include <array>

#include "camera_world.hpp"
#include "cameras/camera_switch.hpp"
#include "platform/core/game_object.hpp"
#include "support/log_guard.hpp"

namespace bayline::cameras {
namespace {

// Works on whole objects, so it checks their active flags and not the enabled flag of a component.
TEST(CameraSwitch, KeepsExactlyOneCameraObjectActive) {
    CameraWorld world;
    world.load("camera_objects.json");
    world.frames(1);
    auto& switcher = *world.object("Switcher").getComponent<CameraSwitch>();
    ASSERT_EQ(switcher.cameras.size(), 3u);
    EXPECT_EQ(switcher.cameras[0].get(), &world.object("Main Camera"));
    const std::array names{"Main Camera", "Top View", "Side View"};
    // The third press wraps from the last entry to 0, and the fourth shows that the cycle goes on
    // from there.
    for (const int expected : {1, 2, 0, 1}) {
        switcher.NextCamera();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(world.object(names[static_cast<std::size_t>(i)]).activeSelf(), i == expected) << names[i];
    }
    // Jumps straight to an index; the object that was active, entry 1, must go off.
    switcher.SelectCamera(2);
    EXPECT_TRUE(world.object("Side View").activeSelf());
    EXPECT_FALSE(world.object("Top View").activeSelf());
}

TEST(CameraSwitch, WithoutAMainCameraTheListStaysAsSet) {
    CameraWorld world;
    GameObject& a = world.runtime.createObject("A");
    GameObject& b = world.runtime.createObject("B");
    auto& switcher = world.runtime.createObject("Switcher").addComponent<CameraSwitch>();
    // Filled before the first frame, when the switcher starts and looks for its main camera.
    switcher.cameras = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
    // The recorder and the expected error must be in place before the frame that logs the message.
    test::LogRecorder log;
    test::ExpectLogError expected;
    world.frames(1);
    EXPECT_TRUE(log.contains("no object named \"Main Camera\""));
    // Moving from entry 0 to entry 1 turns A off and B on, which shows the list was kept in its
    // order.
    switcher.NextCamera();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    // With two entries the highest index is 1, so 5 is refused with a log message.
    switcher.SelectCamera(5);
    EXPECT_TRUE(b.activeSelf()) << "an index outside the list changes nothing";
    EXPECT_TRUE(log.contains("SelectCamera(5)"));
}

}  // namespace
}  // namespace bayline::cameras
