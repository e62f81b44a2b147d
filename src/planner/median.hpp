#pragma once
// The middle value of a set of measurements (planning times, nodes expanded), as the
// planner's benchmark and its robustness table report them.
#include <vector>

namespace bayline::planner {

// The upper middle value for an even count; 0 for none.
[[nodiscard]] double medianOf(std::vector<double> values);

}  // namespace bayline::planner
