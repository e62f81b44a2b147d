// The simple chase camera: it eases to a point in the car's own frame and looks at the car.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_world.hpp"
#include "cameras/smooth_follow2.hpp"
#include "platform/core/game_object.hpp"

namespace bayline::cameras {
namespace {

struct Follow2 {
    GameObject* object;
    SmoothFollow2* follow;
    [[nodiscard]] Transform& pose() const { return object->transform(); }
};

Follow2 addFollow2(CameraWorld& world, const glm::vec3& position) {
    GameObject& o = world.runtime.createObject("Near Camera");
    o.transform().localPosition = position;
    return {&o, &o.addComponent<SmoothFollow2>()};
}

TEST(SmoothFollow2, SettlesAtItsPointInTheCarsFrameLookingAtTheCar) {
    struct Case { bool followBehind; glm::vec3 expected; };
    // The car at (5, 0, 5) faces +x: its back is towards -x, its front towards +x.
    for (const Case c : {Case{true, {2, 3, 5}}, Case{false, {8, 3, 5}}}) {
        CameraWorld world;
        GameObject& car = world.addCar({5, 0, 5}, 90.0f);
        Follow2 cam = addFollow2(world, {-20, 10, 30});
        cam.follow->followBehind = c.followBehind;
        world.seconds(4.0f);
        EXPECT_LT(glm::distance(cam.pose().position(), c.expected), 1e-3f) << c.followBehind;
        EXPECT_LT(degreesOffLine(cam.pose(), car.transform().position()), 0.05f) << c.followBehind;
    }
}

TEST(SmoothFollow2, SnapsToTheCarWithoutSmoothRotation) {
    for (const bool smooth : {true, false}) {
        CameraWorld world;
        GameObject& car = world.addCar({0, 0, 0}, 0.0f);
        Follow2 cam = addFollow2(world, {10, 3, 0});   // looking along +z, the car off to its left
        cam.follow->smoothRotation = smooth;
        world.frames(1);
        const float off = degreesOffLine(cam.pose(), car.transform().position());
        if (smooth) EXPECT_GT(off, 30.0f);
        else EXPECT_LT(off, 1e-3f);
    }
}

TEST(SmoothFollow2, TrailsAMovingCarTheSameWayAtAnyFrameRate) {
    auto run = [](float dt) {
        CameraWorld world;
        GameObject& car = world.addCar({0, 0, 0}, 0.0f);
        Follow2 cam = addFollow2(world, {6, 6, -12});
        world.drive(car, {0, 0, 6}, 1.5f, dt, 20.0f);
        return cam.pose().position();
    };
    EXPECT_LT(glm::distance(run(1.0f / 30.0f), run(1.0f / 120.0f)), 0.25f);
}

TEST(SmoothFollow2, StaysPutWithoutACar) {
    CameraWorld world;
    Follow2 cam = addFollow2(world, {1, 2, 3});
    world.frames(10);
    EXPECT_EQ(cam.pose().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace bayline::cameras
