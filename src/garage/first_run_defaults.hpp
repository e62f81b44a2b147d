#pragma once
// The saved state a new player starts with: 1400 coins (or the scene's starting score), the
// first car with its first rim and spoiler on every car, the first challenge level, ambient
// sound on. Written once, in a fixed order, and never again while "FirstRun" holds 3, even
// after every coin has been spent.
#include "platform/core/prefs.hpp"

namespace bayline::garage {

inline constexpr int kFreePartCars = 10;   // cars 0..9 get rim 0, spoiler 0 and mirror 0

// Writes the defaults when "FirstRun" is not 3; returns whether it wrote them.
bool writeFirstRunDefaults(PrefStore& prefs, int startingScore);

}  // namespace bayline::garage
