/*
 * Calculates torque, steering limit, gear shifts and revs from the arguments alone, with no stored
 * state. The gear functions share one scheme: the range up to nextGearSpeed is cut into gearCount
 * equal bands, and gears count from 0. The sign of the speed is dropped there, so driving
 * backwards is judged like driving forwards.
 */
#include "vehicle/drive_rules.hpp"

#include <cmath>

namespace bayline::vehicle {

float clampLoose(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float wheelMotorTorque(float enginePower, float throttle, float gearPower) {
    // With enginePower 1000 and gearPower 2, throttle 0.3 gives 600, while throttle -1 gives
    // -2000, held at -500.
    return clampLoose(enginePower * throttle * gearPower, -0.5f * enginePower, enginePower);
}

// For maxSteer 30 the limit is 15 at speed 20 but 60 at speed 5, so at low speed it exceeds
// maxSteer itself.
float steerLimitAt(float maxSteer, float speed) { return maxSteer / (speed / 10.0f); }

float gearBandPosition(float speed, float nextGearSpeed, int gear, int gearCount) {
    const float s = std::abs(speed / nextGearSpeed);
    const float low = static_cast<float>(gear) / static_cast<float>(gearCount);
    const float high = static_cast<float>(gear + 1) / static_cast<float>(gearCount);
    // Speed 50 of 100 in gear 2 of 5: the band is 0.4 to 0.6, so the position is 0.5.
    return clampLoose((s - low) / (high - low), 0.0f, 1.0f);
}

float easeGearFactor(float gearFactor, float target, float frameTime) {
    // Capping the step at 1 makes a frame of 0.2 s or longer land on the target instead of passing
    // it.
    return gearFactor + (target - gearFactor) * clampLoose(5.0f * frameTime, 0.0f, 1.0f);
}

float curveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }

float unclampedLerp(float from, float to, float t) { return (1.0f - t) * from + t * to; }

float revsFor(float gearFactor, int gear, int gearCount) {
    const float floor = curveFactor(static_cast<float>(gear) / static_cast<float>(gearCount));
    return unclampedLerp(floor, 1.0f, gearFactor);
}

GearShift gearShiftFor(float speed, float nextGearSpeed, int gear, int gearCount) {
    const float s = std::abs(speed / nextGearSpeed);
    const float band = 1.0f / static_cast<float>(gearCount);
    const float upper = band * static_cast<float>(gear + 1);
    const float lower = band * static_cast<float>(gear);
    // Both tests are strict, so a speed exactly on a band edge keeps the current gear.
    if (gear > 0 && s < lower) return GearShift::Down;
    if (s > upper && gear < gearCount - 1) return GearShift::Up;
    return GearShift::None;
}

}  // namespace bayline::vehicle
