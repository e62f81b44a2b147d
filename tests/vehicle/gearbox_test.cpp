#include <gtest/gtest.h>

#include <vector>

#include "vehicle/car_world.hpp"

namespace bayline::vehicle {
namespace {

// The weightless car, uncontrolled and free of drag, moves at whatever speed value a test
// gives it, so the gearbox can be watched against an exact speed profile.
class GearboxOnTheCar : public ::testing::Test {
protected:
    GearboxOnTheCar() : world("weightless_car.json") {}
    // One frame at this speed value along the car's forward axis (negative: backwards).
    void frameAt(float speed) {
        world.body().velocity = world.car().transform().forward() * (speed / VehicleController2017::kSpeedScale);
        world.frames(1);
        time += CarWorld::kFrame;
    }
    VehicleController2017& car() { return world.controller(); }
    CarWorld world;
    float time = 0.0f;
};

TEST_F(GearboxOnTheCar, ShiftsUpOncePerBandAShiftDelayAfterEachCrossing) {
    // From rest, the speed value rises 20 per second to 100 and stays there.
    std::vector<float> crossings;   // times the speed first went above 30, 60, 90
    std::vector<float> shifts;      // times of the up-shifts into gears 1, 2, 3
    int lastGear = car().currentGear;
    for (int i = 0; i < 9 * 60; ++i) {
        const float speed = std::min(20.0f * time, 100.0f);
        frameAt(speed);
        const float band = 30.0f * static_cast<float>(crossings.size() + 1);
        if (car().currentSpeed > band && crossings.size() < 3) crossings.push_back(time);
        if (car().currentGear != lastGear) {
            EXPECT_EQ(std::abs(car().currentGear - lastGear), 1) << "at " << time << " s";
            if (car().currentGear > lastGear) shifts.push_back(time);
            lastGear = car().currentGear;
        }
    }
    ASSERT_EQ(crossings.size(), 3u);
    ASSERT_EQ(shifts.size(), 3u);   // the starting gear 1 first drops to 0 at rest
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(shifts[k] - crossings[k], car().GearShiftDelay + CarWorld::kFrame / 2, CarWorld::kFrame)
            << "gear " << k + 1;
    EXPECT_EQ(car().currentGear, 3);
}

TEST_F(GearboxOnTheCar, RollingBackwardsDropsToGearZeroAndStaysThere) {
    for (int i = 0; i < 6 * 60; ++i) frameAt(std::min(20.0f * time, 70.0f));
    ASSERT_EQ(car().currentGear, 2);
    int framesToZero = 0;
    while (car().currentGear != 0 && framesToZero < 10) {
        frameAt(-70.0f);
        ++framesToZero;
    }
    EXPECT_TRUE(car().reversing);
    EXPECT_LE(framesToZero, 2);   // within 0.01 s of the gearbox's next cycle
    for (int i = 0; i < 60; ++i) {
        frameAt(-70.0f);
        EXPECT_EQ(car().currentGear, 0);   // a backwards speed of 70 would otherwise climb the gears
    }
}

TEST_F(GearboxOnTheCar, RevsRiseAcrossAGearAndFallBackAfterTheShift) {
    for (int i = 0; i < 90; ++i) frameAt(28.0f);   // high in gear 0's band
    ASSERT_EQ(car().currentGear, 0);
    const float revsBeforeShift = car().Revs;
    EXPECT_GT(revsBeforeShift, 0.8f);
    for (int i = 0; i < 120; ++i) frameAt(36.0f);   // just into gear 1's band
    ASSERT_EQ(car().currentGear, 1);
    // Gear 1's floor is 0.19 and the speed sits a fifth into its band.
    EXPECT_NEAR(car().Revs, 0.19f + 0.81f * 0.2f, 0.02f);
    EXPECT_LT(car().Revs, revsBeforeShift);
    EXPECT_NEAR(car().currentSpeed, 36.0f, 0.01f);
    EXPECT_NEAR(glm::length(world.body().velocity) * 1.75f, car().currentSpeed, 1e-4f);
}

}  // namespace
}  // namespace bayline::vehicle
