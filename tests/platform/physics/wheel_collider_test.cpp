// Wheel colliders on a simple four-wheel test car (1000 kg, wheels of radius 0.35 m, see
// tests/fixtures/physics/templates/TestCar.json), judged by what the torques imply.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics_fixture.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace bayline::physics::test {
namespace {

constexpr float kMass = 1000.0f;
constexpr float kRadius = 0.35f;

// Samples the car every physics step (fixedUpdate runs before each step: it sees the
// state the previous step left).
class StepProbe final : public Component {
public:
    struct Sample {
        float forwardSpeed;
        glm::vec3 position;
    };
    std::vector<Sample> samples;
    void fixedUpdate(float) override {
        auto* rb = getComponent<Rigidbody>();
        samples.push_back({glm::dot(rb->velocity, rb->rotation() * glm::vec3(0, 0, 1)), rb->position()});
    }
};

class CarScene : public PhysicsScene {
public:
    explicit CarScene(const std::string& file = "flat_road.json") : PhysicsScene(file) {
        for (int i = 0; i < 4; ++i) wheels[i] = &get<WheelCollider>(std::string("Car/") + kWheelNames[i]);
    }
    static constexpr const char* kWheelNames[4] = {"FL", "FR", "RL", "RR"};
    Rigidbody& body() const { return get<Rigidbody>("Car"); }
    float forwardSpeed() const { return glm::dot(body().velocity, body().rotation() * glm::vec3(0, 0, 1)); }
    void motor(float torque) {
        for (auto* w : wheels) w->motorTorque = torque;
    }
    void brake(float torque) {
        for (auto* w : wheels) w->brakeTorque = torque;
    }
    // Gives the settled car a speed along its heading, as if it had driven up to it.
    void roll(float speed) { body().velocity = body().rotation() * glm::vec3(0, 0, speed); }
    std::array<WheelCollider*, 4> wheels{};
};

TEST(WheelCollider, TheCarSettlesOnItsSuspensionAtTheTargetPosition) {
    CarScene car;
    car.seconds(2.0f);
    for (auto* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded);
        EXPECT_NEAR(w->sprungMass, kMass / 4, 1.0f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * kG / 4, 0.02f * kMass * kG / 4);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_EQ(hit.collider.get(), car.object("Ground").getComponent<BoxCollider>());
    }
    // The weight term holds the wheel at half its 0.3 m travel: the car's origin (the
    // suspension tops) stands 0.15 + 0.35 = 0.5 m above the road.
    EXPECT_NEAR(car.body().position().y, 0.5f, 0.005f);
    EXPECT_LT(glm::length(car.body().velocity), 1e-3f);
    glm::vec3 p;
    glm::quat q;
    car.wheels[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, kRadius, 0.005f);   // the wheel centre, drawn where the wheel stands
    EXPECT_NEAR(p.x, -0.8f, 1e-3f);
}

TEST(WheelCollider, MotorTorqueAcceleratesTheCarWithForceTorqueOverRadius) {
    CarScene car;
    car.seconds(1.0f);
    car.motor(150.0f);   // 4 x 150 / 0.35 = 1714 N on 1000 kg, well inside the grip
    car.seconds(0.5f);
    const float v0 = car.forwardSpeed();
    car.seconds(2.0f);
    const float a = (car.forwardSpeed() - v0) / 2.0f;
    EXPECT_NEAR(a, 4 * 150.0f / kRadius / kMass, 0.03f * 1.714f);
    EXPECT_GT(car.body().position().z, 1.0f);   // forward is +z
    EXPECT_NEAR(car.body().position().x, 0.0f, 0.01f);
}

TEST(WheelCollider, ReverseTorqueDrivesBackwards) {
    CarScene car;
    car.seconds(1.0f);
    car.motor(-100.0f);
    car.seconds(1.0f);
    EXPECT_LT(car.forwardSpeed(), -0.5f);
}

TEST(WheelCollider, BrakeTorqueStopsTheCarWithinTheDistanceItImplies) {
    CarScene car;
    car.seconds(1.0f);
    car.roll(5.0f);
    car.frames(1);
    const float z0 = car.body().position().z;
    const float v0 = car.forwardSpeed();
    car.brake(400.0f);   // 4 x 400 / 0.35 = 4571 N: 4.57 m/s², below the 9.8 m/s² of grip
    car.seconds(3.0f);
    const float decel = 4 * 400.0f / kRadius / kMass;
    const float expected = v0 * v0 / (2 * decel);
    EXPECT_NEAR(car.body().position().z - z0, expected, 0.04f * expected);
    EXPECT_LT(std::abs(car.forwardSpeed()), 1e-3f);
    const glm::vec3 stopped = car.body().position();
    car.seconds(2.0f);
    EXPECT_LT(glm::length(car.body().position() - stopped), 1e-3f);   // and it stays
}

TEST(WheelCollider, ABrakedCarStandsStillOnATenDegreeSlope) {
    CarScene car("slope.json");
    car.brake(1400.0f);
    car.seconds(1.0f);
    const glm::vec3 settled = car.body().position();
    car.seconds(10.0f);
    EXPECT_LT(glm::length(car.body().position() - settled), 0.01f);
    for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded);
    // Unbraked it rolls down: the slope is real.
    car.brake(0.0f);
    car.seconds(1.0f);
    EXPECT_GT(car.forwardSpeed(), 1.0f);
}

TEST(WheelCollider, BrakingAtWalkingPaceSlowsWithoutTheSpeedEverReversing) {
    CarScene car;
    car.seconds(1.0f);
    auto& probe = car.object("Car").addComponent<StepProbe>();
    car.roll(1.0f);
    car.seconds(0.5f);   // rolling freely at walking pace into the bay
    for (std::size_t i = 1; i < probe.samples.size(); ++i) {
        EXPECT_NEAR(probe.samples[i].forwardSpeed, 1.0f, 0.01f) << "step " << i;
        EXPECT_NEAR(probe.samples[i].position.y, 0.5f, 0.003f) << "step " << i;
    }
    probe.samples.clear();
    car.brake(1400.0f);   // the drive model's Brake()
    car.seconds(2.0f);
    ASSERT_GT(probe.samples.size(), 50u);
    // Down to a standstill without rising again, and never rocking back on the springs
    // (a speed that dips below zero would read as reversing in the drive model).
    bool stopped = false;
    for (std::size_t i = 1; i < probe.samples.size(); ++i) {
        const float v = probe.samples[i].forwardSpeed;
        if (!stopped) {
            EXPECT_LE(v, probe.samples[i - 1].forwardSpeed + 1e-5f) << "step " << i;
        }
        if (std::abs(v) < 1e-3f) stopped = true;
        if (stopped) {
            EXPECT_LT(std::abs(v), 1e-3f) << "step " << i;
        }
        EXPECT_GT(v, -1e-4f) << "step " << i;
    }
    EXPECT_TRUE(stopped);
    EXPECT_LT(std::abs(probe.samples.back().forwardSpeed), 1e-4f);
    const float z = probe.samples.back().position.z;
    car.seconds(2.0f);
    EXPECT_NEAR(probe.samples.back().position.z, z, 1e-3f);
}

TEST(WheelCollider, RpmIsTheRollingSpeedOverTheRadius) {
    CarScene car;
    car.seconds(1.0f);
    car.roll(4.0f);
    car.seconds(0.5f);
    const float v = car.forwardSpeed();
    for (auto* w : car.wheels) EXPECT_NEAR(w->rpm, v / kRadius * 60.0f / (2.0f * 3.14159265f), 0.02f * 109.0f);
    // The drawn wheel turns with it: half a second later it has rolled on.
    glm::vec3 p0, p1;
    glm::quat q0, q1;
    car.wheels[2]->GetWorldPose(p0, q0);
    car.seconds(0.1f);
    car.wheels[2]->GetWorldPose(p1, q1);
    EXPECT_GT(p1.z - p0.z, 0.3f);
    EXPECT_LT(std::abs(glm::dot(q0, q1)), 0.9999f);
}

TEST(WheelCollider, BrakeAndMotorOnOneWheelActTogether) {
    CarScene car;
    car.seconds(1.0f);
    car.motor(300.0f);
    car.brake(1400.0f);   // the brake holds more than the motor gives: it stays put
    car.seconds(2.0f);
    EXPECT_LT(std::abs(car.forwardSpeed()), 1e-3f);
    car.motor(600.0f);
    car.brake(300.0f);   // moving, the brake takes 300 N·m off the motor's 600
    car.seconds(0.5f);
    const float v0 = car.forwardSpeed();
    car.seconds(1.0f);
    EXPECT_NEAR(car.forwardSpeed() - v0, 4 * (600.0f - 300.0f) / kRadius / kMass, 0.1f);
}

TEST(WheelCollider, PositiveSteerTurnsTheCarToTheRight) {
    CarScene car;
    car.seconds(1.0f);
    car.roll(4.0f);
    car.wheels[0]->steerAngle = 20.0f;
    car.wheels[1]->steerAngle = 20.0f;
    car.seconds(2.0f);
    EXPECT_GT(car.body().position().x, 1.0f);   // +x is right of +z
    const glm::vec3 heading = car.body().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(heading.x, 0.3f);
    glm::vec3 p;
    glm::quat q;
    car.wheels[0]->GetWorldPose(p, q);
    const glm::vec3 wheelHeading = q * glm::vec3(1, 0, 0);   // the axle turns with the steer
    EXPECT_NEAR(glm::dot(wheelHeading, car.body().rotation() * glm::vec3(1, 0, 0)), std::cos(glm::radians(20.0f)), 0.01f);
}

TEST(WheelCollider, InTheAirWheelsHangOutAndSpinUpUnderMotorTorque) {
    CarScene car;
    car.body().isKinematic = true;
    car.object("Car").transform().localPosition.y = 10.0f;
    car.frames(2);
    car.motor(20.0f);
    car.seconds(0.5f);
    for (auto* w : car.wheels) {
        EXPECT_FALSE(w->isGrounded);
        EXPECT_GT(w->rpm, 10.0f);
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
    }
    glm::vec3 p;
    glm::quat q;
    car.wheels[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 10.0f - 0.3f, 1e-3f);   // fully extended
}

TEST(WheelCollider, TheSameInputsGiveTheSameTrajectoryBitForBit) {
    auto run = [] {
        CarScene car;
        std::vector<glm::vec3> path;
        car.seconds(0.5f);
        car.motor(200.0f);
        car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = -15.0f;
        const float deltas[] = {1.0f / 60, 1.0f / 30, 1.0f / 45, 0.01f};
        for (int i = 0; i < 240; ++i) {
            car.runtime.frame(deltas[i % 4]);
            path.push_back(car.object("Car").transform().position());
        }
        car.brake(800.0f);
        car.motor(0.0f);
        for (int i = 0; i < 120; ++i) {
            car.runtime.frame(1.0f / 60);
            path.push_back(car.body().position());
        }
        return path;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
    EXPECT_LT(a.back().x, -1.0f);   // it turned left
}

}  // namespace
}  // namespace bayline::physics::test
