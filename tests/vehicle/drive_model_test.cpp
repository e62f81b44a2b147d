/*
 * Checks how the controller turns throttle, steering and handbrake into motor torque, brake
 * torque, steer angle, drag and lamp brightness. DriveModel lets the car settle for a second; its
 * tests then feed inputs through drive, one Move to a frame, or call the brake and lamp methods
 * directly, and read the results. Brake torque, once written, stays until throttle is given.
 * SteeringLimit uses a world of its own, where the speed is written to the body instead of driven
 * up to.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "vehicle/car_world.hpp"

namespace bayline::vehicle {
namespace {

// The car template on flat ground, settled on its wheels.
class DriveModel : public ::testing::Test {
protected:
    DriveModel() : world("flat_lot.json") { world.seconds(1.0f); }
    VehicleController2017& car() { return world.controller(); }
    CarWorld world;
};

struct ClampCase {
    float gearPower;   // every gear's multiplier
    float throttle;
    float expected;    // per wheel, default engine power 3000
};

class TorqueClamp : public DriveModel, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(TorqueClamp, EveryWheelGetsTheClampedTorque) {
    // Filling all ten gears makes the result independent of the gear the car is in.
    car().gearsPower.assign(10, GetParam().gearPower);
    world.drive(GetParam().throttle, 0.0f, false, 0.1f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).motorTorque, GetParam().expected) << "wheel " << i;
}

// The torque is 3000 x multiplier x throttle, held between -1500 and 3000: 1.0 backwards gives
// -3000 and is cut to -1500, 2.0 forwards gives 6000 and is cut to 3000, while 0.15 gives 450 and
// passes unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, TorqueClamp,
                         ::testing::Values(ClampCase{1.0f, -1.0f, -1500.0f},   // backwards: half the power
                                           ClampCase{0.5f, -1.0f, -1500.0f},
                                           ClampCase{2.0f, 1.0f, 3000.0f},     // forwards: the full power
                                           ClampCase{1.0f, 0.5f, 1500.0f},
                                           ClampCase{0.15f, 1.0f, 450.0f}));

TEST_F(DriveModel, HandbrakeWithThrottleBrakesAndDrivesEveryWheelAndHoldsTheCar) {
    const glm::vec3 before = world.car().transform().position();
    world.drive(1.0f, 0.0f, true, 2.0f);
    // Checked first and fatally, because the torque expected below uses the multiplier of gear 0.
    ASSERT_EQ(car().currentGear, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(world.wheel(i).motorTorque, 3000.0f * car().gearsPower[0]) << "wheel " << i;
        EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, car().brakePower) << "wheel " << i;
    }
    EXPECT_FLOAT_EQ(world.body().drag, VehicleController2017::kDrivingDrag);
    // The brake torque is larger than the motor's, so the car stays where it was.
    EXPECT_LT(glm::length(world.car().transform().position() - before), 0.02f);
}

TEST_F(DriveModel, ReleasedHandbrakeHoldsUntilTheThrottleReturns) {
    world.drive(0.0f, 0.0f, true, 0.5f);
    // A second without handbrake or throttle changes nothing on the brakes: zero throttle leaves
    // the torque that is there.
    world.drive(0.0f, 0.0f, false, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, car().brakePower);
    EXPECT_FLOAT_EQ(world.body().drag, VehicleController2017::kCoastingDrag);

    // drive rounds this to a single frame, so one Move with throttle must clear the brakes and
    // bring back the driving drag.
    world.drive(0.3f, 0.0f, false, 1.0f / 60.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(world.body().drag, VehicleController2017::kDrivingDrag);
}

TEST_F(DriveModel, ReleasedThrottleCoastsToAStopOnDragAlone) {
    world.drive(1.0f, 0.0f, false, 3.0f);
    const float rolling = car().currentSpeed;
    ASSERT_GT(rolling, 10.0f);
    world.drive(0.0f, 0.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(world.body().drag, VehicleController2017::kCoastingDrag);
    // A drag of 1 per second takes about 1 - e^-1 of the speed away in a second.
    EXPECT_NEAR(car().currentSpeed / rolling, std::exp(-1.0f), 0.08f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 0.0f);
}

TEST_F(DriveModel, BrakesAndLightsWriteWhatTheyNameAndNothingElse) {
    ASSERT_TRUE(car().lightMaterial);
    ASSERT_EQ(car().brakeLights.size(), 2u);
    // No frame runs in this test: the calls must write to the wheels and lamps at once.
    car().Brake();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 1400.0f);
    EXPECT_FLOAT_EQ(car().lightMaterial->getFloat("_Intensity"), 0.1f);

    // The level's brake is three times the ordinary one, 3 x 1400 = 4200.
    car().LevelBarake();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 4200.0f);

    const float reverseIntensity = car().reverseLights[0]->intensity;
    car().LightIntensity(0, 0.45f);
    for (const auto& light : car().brakeLights) EXPECT_FLOAT_EQ(light->intensity, 0.45f);
    // Index 0 reached the brake lamps; index 1 must leave both groups as they are, the reverse
    // lamps at the brightness read earlier.
    car().LightIntensity(1, 0.9f);
    for (const auto& light : car().brakeLights) EXPECT_FLOAT_EQ(light->intensity, 0.45f);
    for (const auto& light : car().reverseLights) EXPECT_FLOAT_EQ(light->intensity, reverseIntensity);
}

TEST_F(DriveModel, ABrakeLightsTheLampsUntilTheThrottleReleasesIt) {
    car().Brake();   // as a collision brakes the car
    world.drive(0.0f, 0.0f, false, 0.5f);
    EXPECT_GT(car().lightMaterial->getFloat("_Intensity"), 0.0f) << "no throttle: the brakes hold and the lamps show it";
    world.drive(1.0f, 0.0f, false, 0.1f);
    EXPECT_FLOAT_EQ(world.wheel(2).brakeTorque, 0.0f);
    EXPECT_EQ(car().lightMaterial->getFloat("_Intensity"), 0.0f) << "released brakes put the lamps out";
}

TEST_F(DriveModel, WithoutControlTheWheelsKeepWhatTheyHadAndTheRevsStillMove) {
    world.drive(1.0f, -0.5f, false, 2.0f);
    const float torque = world.wheel(2).motorTorque;
    const float steer = world.wheel(0).steerAngle;
    car().canControll = false;
    // Read after control is taken away, so a later change shows the revs are worked out without
    // it.
    const float revs = car().Revs;
    world.drive(0.0f, 1.0f, true, 1.0f);
    EXPECT_FLOAT_EQ(world.wheel(2).motorTorque, torque);
    EXPECT_FLOAT_EQ(world.wheel(0).steerAngle, steer);
    EXPECT_FLOAT_EQ(world.wheel(2).brakeTorque, 0.0f);   // the handbrake input is ignored too
    EXPECT_NE(car().Revs, revs);
    car().Brake();   // the level logic can still stop the car
    EXPECT_FLOAT_EQ(world.wheel(2).brakeTorque, car().brakePower);
}

TEST_F(DriveModel, WheelModelsShowTheWheelCollidersPoses) {
    world.drive(1.0f, 0.7f, false, 1.5f);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 position;
        glm::quat rotation;
        world.wheel(i).GetWorldPose(position, rotation);
        const Transform& model = car().Wheel_Transforms[i]->transform();
        EXPECT_LT(glm::length(model.position() - position), 1e-4f) << "wheel " << i;
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_GT(std::abs(glm::dot(model.rotation(), rotation)), 1.0f - 1e-5f) << "wheel " << i;
    }
    // The steered front wheel models are turned against the car, the rear ones are not.
    const glm::vec3 carForward = world.car().transform().forward();
    // The right axis lies along the axle, so rolling does not move it. Its dot product with the
    // car's forward grows with the sine of the steer angle: 0.2 is about 11.5 degrees, 0.05 about
    // 3.
    const glm::vec3 frontAxle = car().Wheel_Transforms[0]->transform().right();
    const glm::vec3 rearAxle = car().Wheel_Transforms[2]->transform().right();
    EXPECT_GT(std::abs(glm::dot(frontAxle, carForward)), 0.2f);
    EXPECT_LT(std::abs(glm::dot(rearAxle, carForward)), 0.05f);
}

// The weightless car floats free of the ground, so its speed is exactly what a test gives it.
class SteeringLimit : public ::testing::TestWithParam<float> {};

TEST_P(SteeringLimit, NarrowsWithTheSpeedOfThePreviousFrame) {
    CarWorld world("weightless_car.json");
    VehicleController2017& car = world.controller();
    car.canControll = true;
    const float speed = GetParam();
    const glm::vec3 forward = world.car().transform().forward();
    for (int i = 0; i < 30; ++i) {
        // Written again before each step so that the speed cannot drift; dividing by the scale
        // makes currentSpeed come out in the units of the parameter.
        world.body().velocity = forward * (speed / VehicleController2017::kSpeedScale);
        car.Move(0.0f, i % 2 ? 1.0f : -1.0f, false);
        // Read between Move and the frame, before the step can update the value the limit is
        // worked out from.
        const float measured = car.currentSpeed;
        world.frames(1);
        // The first frames are not judged, as the speed value trails the velocity written.
        if (i < 5) continue;
        // Branches on the requested speed, since at 10 the measured one may fall a hair to either
        // side; at 20 the limit is 43 / 2 = 21.5.
        const float limit = speed <= 10.0f ? 43.0f : 43.0f / (measured / 10.0f);
        const float expected = i % 2 ? limit : -limit;
        EXPECT_NEAR(world.wheel(0).steerAngle, expected, 0.05f) << "frame " << i;
        EXPECT_NEAR(world.wheel(1).steerAngle, expected, 0.05f) << "frame " << i;
        EXPECT_FLOAT_EQ(world.wheel(2).steerAngle, 0.0f);
    }
}

// 0 and 10 leave the full 43 degrees; 20 halves it; 43 leaves 10 degrees.
INSTANTIATE_TEST_SUITE_P(Speeds, SteeringLimit, ::testing::Values(0.0f, 10.0f, 20.0f, 43.0f));

}  // namespace
}  // namespace bayline::vehicle
