#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/drive_rules.hpp"

namespace bayline::vehicle {
namespace {

struct TorqueCase {
    float throttle;
    float gearPower;
    float expected;   // with the default engine power of 3000
};

class WheelTorque : public ::testing::TestWithParam<TorqueCase> {};

TEST_P(WheelTorque, StaysBetweenHalfPowerBackwardsAndFullPowerForwards) {
    EXPECT_FLOAT_EQ(wheelMotorTorque(3000.0f, GetParam().throttle, GetParam().gearPower), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelTorque,
                         ::testing::Values(TorqueCase{1.0f, 0.1f, 300.0f},      // inside the range
                                           TorqueCase{1.0f, 2.0f, 3000.0f},     // forwards capped at full power
                                           TorqueCase{-1.0f, 0.5f, -1500.0f},   // exactly half backwards
                                           TorqueCase{-1.0f, 1.0f, -1500.0f},   // backwards capped at half
                                           TorqueCase{-0.4f, 1.0f, -1200.0f},
                                           TorqueCase{0.0f, 1.0f, 0.0f}));

TEST(SteerLimit, HalvesTheAngleAtTwiceTheThresholdSpeed) {
    EXPECT_FLOAT_EQ(steerLimitAt(43.0f, 20.0f), 21.5f);
    EXPECT_FLOAT_EQ(steerLimitAt(43.0f, 43.0f), 10.0f);
    // At 10 or below the limit is at least maxSteer and changes nothing.
    EXPECT_FLOAT_EQ(steerLimitAt(43.0f, 10.0f), 43.0f);
    EXPECT_GT(steerLimitAt(43.0f, 5.0f), 43.0f);
}

TEST(SteerLimit, AStandingCarHasNoLimitAndAnUndefinedBoundLeavesTheAngle) {
    const float atRest = steerLimitAt(43.0f, 0.0f);
    EXPECT_TRUE(std::isinf(atRest));
    EXPECT_FLOAT_EQ(clampLoose(43.0f, -atRest, atRest), 43.0f);
    // maxSteer 0 at speed 0 gives 0/0: the angle passes unchanged instead of turning NaN.
    const float undefined = steerLimitAt(0.0f, 0.0f);
    EXPECT_TRUE(std::isnan(undefined));
    EXPECT_FLOAT_EQ(clampLoose(0.0f, -undefined, undefined), 0.0f);
}

struct ShiftCase {
    float speed;
    int gear;
    GearShift expected;
};

class Gearbox : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Gearbox, ShiftsOnceOutsideTheGearsBand) {
    // Defaults: 10 gears over speed values 0..300, so gear g covers 30 g .. 30 (g + 1).
    EXPECT_EQ(gearShiftFor(GetParam().speed, 300.0f, GetParam().gear, 10), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, Gearbox,
    ::testing::Values(ShiftCase{0.0f, 1, GearShift::Down},     // the starting gear 1 drops to 0 at rest
                      ShiftCase{0.0f, 0, GearShift::None},     // gear 0 never shifts down
                      ShiftCase{30.0f, 0, GearShift::None},    // the band's top itself does not shift up
                      ShiftCase{30.5f, 0, GearShift::Up},
                      ShiftCase{95.0f, 0, GearShift::Up},      // one gear per cycle, however far above
                      ShiftCase{29.5f, 1, GearShift::Down},
                      ShiftCase{45.0f, 1, GearShift::None},
                      ShiftCase{-45.0f, 1, GearShift::None},   // the speed's sign does not matter
                      ShiftCase{500.0f, 9, GearShift::None}));  // no gear above the top one

TEST(Revs, ClimbFromTheGearsFloorToOneAcrossTheBand) {
    // Gear 3 of 10: floor 1 - 0.7^2 = 0.51.
    EXPECT_FLOAT_EQ(revsFor(0.0f, 3, 10), 0.51f);
    EXPECT_FLOAT_EQ(revsFor(0.5f, 3, 10), 0.755f);
    EXPECT_FLOAT_EQ(revsFor(1.0f, 3, 10), 1.0f);
    EXPECT_FLOAT_EQ(revsFor(0.0f, 0, 10), 0.0f);
    EXPECT_FLOAT_EQ(unclampedLerp(0.0f, 1.0f, 1.5f), 1.5f);   // unclamped
}

TEST(GearFactor, TracksTheSpeedInsideTheBandAtFivePerSecond) {
    EXPECT_FLOAT_EQ(gearBandPosition(45.0f, 300.0f, 1, 10), 0.5f);
    EXPECT_FLOAT_EQ(gearBandPosition(10.0f, 300.0f, 1, 10), 0.0f);
    EXPECT_FLOAT_EQ(gearBandPosition(-70.0f, 300.0f, 1, 10), 1.0f);
    EXPECT_FLOAT_EQ(easeGearFactor(0.0f, 1.0f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(easeGearFactor(0.0f, 1.0f, 1.0f), 1.0f);   // a long frame lands on the target, never past it
}

}  // namespace
}  // namespace bayline::vehicle
