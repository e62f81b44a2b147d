// The chase camera behind a car the test drives: where it settles, how its heading and
// field of view follow the car's speed, and that it does so at any frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_world.hpp"
#include "cameras/smooth_follow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {
namespace {

constexpr float kMph = SmoothFollow::kMilesPerHourPerMetrePerSecond;

struct Chase {
    GameObject* object;
    SmoothFollow* follow;
    render::Camera* camera;
    [[nodiscard]] Transform& pose() const { return object->transform(); }
    [[nodiscard]] float yaw() const { return pose().eulerAngles().y; }
};

Chase addChase(CameraWorld& world, const glm::vec3& position, float yawDeg) {
    GameObject& o = world.runtime.createObject("Chase Camera");
    o.transform().localPosition = position;
    o.transform().setEulerAngles({0.0f, yawDeg, 0.0f});
    auto& camera = o.addComponent<render::Camera>();
    auto& follow = o.addComponent<SmoothFollow>();
    return {&o, &follow, &camera};
}

// Signed shortest turn from a to b, degrees.
float turn(float a, float b) { return std::remainder(b - a, 360.0f); }

TEST(SmoothFollow, SettlesBehindAMovingCarAtItsDistanceAndHeight) {
    CameraWorld world;
    GameObject& car = world.addCar({0, 0, 0}, 90.0f);   // heading +x
    Chase chase = addChase(world, {0, 0, -10}, 0.0f);   // a quarter turn off the car's heading
    chase.follow->offset = {0.0f, 1.0f, 2.0f};          // in the car's heading frame
    world.frames(1);                                    // the car is found at the end of this frame

    world.drive(car, {15, 0, 0}, 6.0f);
    const glm::vec3 lookPoint = car.transform().position() + glm::vec3(2, 1, 0);
    const glm::vec3 camera = chase.pose().position();
    EXPECT_NEAR(camera.x, lookPoint.x - 10.0f, 0.02f);
    EXPECT_NEAR(camera.z, lookPoint.z, 0.02f);
    EXPECT_NEAR(camera.y, lookPoint.y + 5.0f, 0.02f);
    EXPECT_LT(degreesOffLine(chase.pose(), lookPoint), 0.05f);
    EXPECT_NEAR(chase.follow->rotationDamping, 3.0f, 1e-5f) << "full turn-in rate above 13.3 m/s";
}

TEST(SmoothFollow, HeadingHoldsAtStandstillAndSwingsInOnceTheCarMoves) {
    CameraWorld world;
    GameObject& car = world.addCar({0, 0, 0}, 0.0f);
    Chase chase = addChase(world, {-6, 2, -8}, 40.0f);
    chase.camera->fieldOfView = 70.0f;
    world.frames(1);

    world.drive(car, {0, 0, 0}, 4.0f);
    EXPECT_NEAR(chase.yaw(), 40.0f, 0.01f);
    EXPECT_EQ(chase.follow->rotationDamping, 0.0f);
    EXPECT_NEAR(chase.camera->fieldOfView, 60.0f, 1e-3f);
    EXPECT_NEAR(chase.pose().position().y, 5.0f, 0.01f) << "the height eases in even at standstill";
    const glm::vec3 flat = chase.pose().position() * glm::vec3(1, 0, 1);
    EXPECT_NEAR(glm::length(flat), 10.0f, 1e-3f);
    EXPECT_LT(degreesOffLine(chase.pose(), car.transform().position()), 0.05f);

    world.drive(car, {0, 0, 5}, 0.5f);
    EXPECT_NEAR(chase.follow->rotationDamping, 3.0f * 5.0f * 3.0f / 40.0f, 1e-5f);
    EXPECT_LT(chase.yaw(), 40.0f - 5.0f) << "swinging in behind the car";
}

TEST(SmoothFollow, FieldOfViewWidensWithSpeedUpToItsLimit) {
    struct Case { float mph; float fov; };
    for (const Case c : {Case{0, 60}, Case{25, 65}, Case{50, 70}, Case{69, 73.8f}, Case{70, 74}, Case{120, 74}}) {
        CameraWorld world;
        GameObject& car = world.addCar({0, 0, 0}, 0.0f);
        Chase chase = addChase(world, {0, 5, -10}, 0.0f);
        world.frames(1);
        world.drive(car, {0, 0, c.mph / kMph}, 1.0f);
        EXPECT_NEAR(chase.follow->speed, c.mph, 1e-3f) << c.mph;
        EXPECT_NEAR(chase.camera->fieldOfView, c.fov, 1e-3f) << c.mph << " mph";
    }
}

TEST(SmoothFollow, HeadingTakesTheShorterWayRound) {
    struct Case { float cameraYaw; float carYaw; };
    for (const Case c : {Case{350, 10}, Case{10, 350}, Case{170, 190}}) {
        CameraWorld world;
        GameObject& car = world.addCar({0, 0, 0}, c.carYaw);
        Chase chase = addChase(world, {0, 5, 0}, c.cameraYaw);
        world.frames(1);
        const float before = chase.yaw();
        world.drive(car, car.transform().forward() * 20.0f, CameraWorld::kFrame);
        const float expected = turn(before, c.carYaw) * 3.0f * CameraWorld::kFrame;   // rate 3 for one frame
        EXPECT_NEAR(turn(before, chase.yaw()), expected, 1e-3f) << c.cameraYaw << " -> " << c.carYaw;
    }
}

TEST(SmoothFollow, StopsWhenTheCarIsGone) {
    CameraWorld world;
    GameObject& car = world.addCar({0, 0, 0}, 0.0f);
    Chase chase = addChase(world, {0, 5, -10}, 0.0f);
    world.frames(1);
    world.drive(car, {0, 0, 10}, 0.5f);
    world.runtime.destroy(car);
    world.frames(1);
    const glm::vec3 position = chase.pose().position();
    const glm::quat rotation = chase.pose().rotation();
    const float fov = chase.camera->fieldOfView;
    world.frames(30);
    EXPECT_EQ(chase.pose().position(), position);
    EXPECT_EQ(chase.pose().rotation(), rotation);
    EXPECT_EQ(chase.camera->fieldOfView, fov);
}

TEST(SmoothFollow, FollowsTheSameWayAtAnyFrameRate) {
    // A car turning out of a straight while the camera still hangs off to one side: the
    // easing rates are per second, so 30 and 120 frames per second end up in the same place
    // (to the few centimetres an easing by rate x frame time leaves; a per-frame easing
    // misses by metres).
    auto run = [](float dt) {
        CameraWorld world;
        GameObject& car = world.addCar({0, 0, 0}, 0.0f);
        Chase chase = addChase(world, {8, 1, -4}, -50.0f);
        world.frames(1, dt);
        world.drive(car, {0, 0, 8}, 1.0f, dt, 30.0f);
        return std::pair{chase.pose().position(), chase.yaw()};
    };
    const auto [slowPos, slowYaw] = run(1.0f / 30.0f);
    const auto [fastPos, fastYaw] = run(1.0f / 120.0f);
    EXPECT_LT(glm::distance(slowPos, fastPos), 0.25f);
    EXPECT_LT(std::abs(turn(slowYaw, fastYaw)), 1.5f);
}

}  // namespace
}  // namespace bayline::cameras
