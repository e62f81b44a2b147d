/*
 * Drives a simulated car around a flat lot and checks how it moves: pulling away, shifting up,
 * braking, reversing and turning. The fixture lets the car settle and notes where it stands, then
 * each test steps the simulation with a throttle, a steer value and a hand brake for some seconds
 * and compares the body's motion with the controller's own figures. The expected values are
 * physical estimates with room on both sides, not recorded results. The last test does a similar
 * drive through console commands, so it also covers reading and writing the controller's fields by
 * name.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/console.hpp"
#include "vehicle/car_world.hpp"

namespace bayline::vehicle {
namespace {

constexpr float kGravity = 9.81f;

class Driving : public ::testing::Test {
protected:
    Driving() : world("flat_lot.json") {
        // The car gets a second to come to rest on its wheels before the start is noted, so the
        // settling does not count as distance travelled.
        world.seconds(1.0f);
        start = world.car().transform().position();
    }
    VehicleController2017& car() { return world.controller(); }
    [[nodiscard]] glm::vec3 travelled() const { return world.car().transform().position() - start; }
    // Taken from the physics body, independently of the controller's currentSpeed, which is the
    // figure the gears work with.
    [[nodiscard]] float speedMs() const { return glm::length(world.body().velocity); }
    CarWorld world;
    glm::vec3 start{0.0f};
};

TEST_F(Driving, FullThrottlePullsAwayAndClimbsIntoTheSecondGear) {
    ASSERT_EQ(car().currentGear, 0);
    world.drive(1.0f, 0.0f, false, 1.0f);
    // Gear 0: 4 x 3000 x 0.15 N·m on wheels of 0.35 m, 1200 kg: about 4.3 m/s² off the line.
    EXPECT_NEAR(speedMs(), 4.3f, 0.8f);
    float previous = car().currentSpeed;
    for (int s = 0; s < 7; ++s) {
        world.drive(1.0f, 0.0f, false, 1.0f);
        EXPECT_GT(car().currentSpeed, previous) << "after " << s + 2 << " s";
        previous = car().currentSpeed;
    }
    // 30 is the top of gear 0 when ten gears share speeds of 0 to 300, so passing it is what makes
    // gear 1 due.
    EXPECT_GT(car().currentSpeed, 30.0f);
    EXPECT_EQ(car().currentGear, 1);
    // With ten gears that floor is 1 - 0.9^2 = 0.19.
    EXPECT_GT(car().Revs, 0.19f);   // above gear 1's floor
    EXPECT_LE(car().Revs, 1.0f);
    EXPECT_NEAR(car().localVel.x, 0.0f, 0.05f);
    EXPECT_FALSE(car().reversing);
}

TEST_F(Driving, DrivesTwentyMetresStraightAndStopsOnTheHandbrake) {
    float elapsed = 0.0f;
    // The time limit ends the loop for a car that does not move, and the assertion after it then
    // reports the failure.
    while (travelled().z < 20.0f && elapsed < 15.0f) {
        world.drive(1.0f, 0.0f, false, CarWorld::kFrame);
        elapsed += CarWorld::kFrame;
    }
    ASSERT_GE(travelled().z, 20.0f);
    const float v = speedMs();
    const float brakingFrom = travelled().z;
    elapsed = 0.0f;
    while (speedMs() > 0.01f && elapsed < 5.0f) {
        world.drive(0.0f, 0.0f, true, CarWorld::kFrame);
        elapsed += CarWorld::kFrame;
    }
    EXPECT_LT(speedMs(), 0.01f);
    // Four brakes of 1400 N·m ask for more than the tyres' grip, so the car stops about
    // where tyre friction alone would stop it.
    const float stoppingDistance = travelled().z - brakingFrom;
    // The distance v^2 / (2 µ g) is taken for a friction of 1.2 and of 0.6. At 10 m/s the car
    // would have to stop in more than about 4.2 m and less than about 8.5 m.
    EXPECT_GT(stoppingDistance, v * v / (2.0f * 1.2f * kGravity));
    EXPECT_LT(stoppingDistance, v * v / (2.0f * 0.6f * kGravity));
    EXPECT_LT(std::abs(travelled().x), 0.1f);
    EXPECT_NEAR(world.car().transform().eulerAngles().y, 0.0f, 1.0f);
    const glm::vec3 stopped = world.car().transform().position();
    world.drive(0.0f, 0.0f, true, 2.0f);
    EXPECT_LT(glm::length(world.car().transform().position() - stopped), 0.01f);
}

TEST_F(Driving, TheLevelEndBrakeStopsTheCarAndHoldsIt) {
    world.drive(1.0f, 0.0f, false, 3.0f);
    ASSERT_GT(car().currentSpeed, 15.0f);
    float elapsed = 0.0f;
    while (speedMs() > 0.01f && elapsed < 4.0f) {
        car().Move(0.0f, 0.0f, false);
        car().LevelBarake();   // as the parking logic calls it every frame
        world.frames(1);
        elapsed += CarWorld::kFrame;
    }
    // The loop allows 4 s but the car must stop in under 2, so a weak brake fails with its
    // measured time.
    EXPECT_LT(elapsed, 2.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 3.0f * car().brakePower);
    const glm::vec3 stopped = world.car().transform().position();
    // LevelBarake is no longer called and no hand brake is asked for, so the brake has to hold by
    // itself.
    world.drive(0.0f, 0.0f, false, 2.0f);
    EXPECT_LT(glm::length(world.car().transform().position() - stopped), 0.01f);
}

TEST_F(Driving, ReverseThrottleBacksTheCarUp) {
    world.drive(-1.0f, 0.0f, false, 2.0f);
    EXPECT_LT(travelled().z, -1.0f);
    EXPECT_TRUE(car().reversing);
    EXPECT_LT(car().localVel.z, 0.0f);
    EXPECT_EQ(car().currentGear, 0);
}

TEST_F(Driving, FullLockAtWalkingPaceTurnsTheCarOnATightCircle) {
    // A second of straight driving first gives the car some speed, since a car at rest does not
    // turn however far it steers.
    world.drive(0.4f, 0.0f, false, 1.0f);
    world.drive(0.4f, 1.0f, false, 3.0f);
    // Steered to the right: the heading swings clockwise seen from above (positive yaw).
    EXPECT_GT(world.car().transform().eulerAngles().y, 30.0f);
    EXPECT_GT(travelled().x, 0.5f);
    // An upward part of 0.98 allows a lean of about 11 degrees.
    EXPECT_GT(world.car().transform().up().y, 0.98f);   // stays on its wheels
}

TEST(DrivingFromTheConsole, ThrottleHeldBySetRaisesSpeedGearAndRevsThenTheHandbrakeStopsIt) {
    CarWorld world("flat_lot.json");
    std::ostringstream out;
    app::Console console(world.runtime, out, [&world] { world.frames(1); });
    // Runs one command and reads the number after the value label, which is 9 characters long with
    // its colon and space. The buffer is emptied first so an earlier answer cannot be picked up,
    // and an answer without the label fails the test and gives 0 instead of making stod throw.
    auto value = [&](const std::string& line) {
        out.str("");
        console.execute(line, 1);
        const std::string answer = out.str();
        const auto at = answer.find("\"value\": ");
        EXPECT_NE(at, std::string::npos) << answer;
        return at == std::string::npos ? 0.0 : std::stod(answer.substr(at + 9));
    };
    console.execute("seconds 1", 1);
    const double revsAtRest = value("get Car VehicleController2017.Revs");
    // Set once and not repeated: the throttle must stay in force through the seconds that follow.
    console.execute("set Car VehicleController2017.throttleInput 1", 2);
    console.execute("seconds 3", 3);
    const double speed3 = value("get Car VehicleController2017.currentSpeed");
    const double revs3 = value("get Car VehicleController2017.Revs");
    console.execute("seconds 4", 4);
    EXPECT_GT(value("get Car VehicleController2017.currentSpeed"), speed3);
    EXPECT_GT(speed3, 15.0);
    EXPECT_GT(revs3, revsAtRest);
    EXPECT_EQ(value("get Car VehicleController2017.currentGear"), 1.0);

    console.execute("set Car VehicleController2017.throttleInput 0", 5);
    console.execute("set Car VehicleController2017.handBrake true", 6);
    console.execute("seconds 4", 7);
    EXPECT_LT(value("get Car VehicleController2017.currentSpeed"), 0.05);
    EXPECT_EQ(value("get Car VehicleController2017.currentGear"), 0.0);
    // Also covers the set and seconds commands, whose answers are not read above.
    EXPECT_FALSE(console.anyFailed());
}

}  // namespace
}  // namespace bayline::vehicle
