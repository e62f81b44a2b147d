#pragma once
// What the vehicle tests share: the headless frame and the effects' scene fixtures.
#include <string>

namespace bayline::vehicle {

inline constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kFixtures = std::string(BAYLINE_TEST_FIXTURES) + "/vehicle_effects/";

}  // namespace bayline::vehicle
