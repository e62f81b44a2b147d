#pragma once
// The arithmetic of the drive model, free of the engine so it can be reasoned about
// (and tested) on its own. Speeds are speed values: 1.75 x the body's speed in m/s.
namespace bayline::vehicle {

// Clamps like the drive model always has: a NaN bound compares false and leaves the
// value alone, so "no limit" (an infinite or undefined bound at speed 0) changes nothing.
[[nodiscard]] float clampLoose(float value, float low, float high);

// Motor torque of one wheel: power x throttle x the gear's multiplier, kept between
// half the engine power backwards and the full power forwards.
[[nodiscard]] float wheelMotorTorque(float enginePower, float throttle, float gearPower);

// The largest steer angle allowed at a speed: maxSteer / (speed / 10). Above a speed of
// 10 the wheels turn less the faster the car goes; at 0 there is no limit.
[[nodiscard]] float steerLimitAt(float maxSteer, float speed);

// Where the speed sits inside gear g's band of the whole range (0 at or below its
// bottom, 1 at or above its top); gear g covers g/n .. (g+1)/n of nextGearSpeed.
[[nodiscard]] float gearBandPosition(float speed, float nextGearSpeed, int gear, int gearCount);

// GearFactor eased towards its target at 5 per second of frame time.
[[nodiscard]] float easeGearFactor(float gearFactor, float target, float frameTime);

// 1 - (1 - f)^2: the rev floor of a gear rises quickly over the low gears.
[[nodiscard]] float curveFactor(float factor);
// (1 - t) x from + t x to, without clamping t.
[[nodiscard]] float unclampedLerp(float from, float to, float t);
// Revs from the rev floor of the gear (curveFactor(g/n)) up to 1 across the gear's band.
[[nodiscard]] float revsFor(float gearFactor, int gear, int gearCount);

enum class GearShift { None, Down, Up };
// The gearbox's decision for one cycle: down when below the gear's band (gear > 0),
// up when strictly above it and not in the top gear, else none.
[[nodiscard]] GearShift gearShiftFor(float speed, float nextGearSpeed, int gear, int gearCount);

}  // namespace bayline::vehicle
