/*
 * Picks the middle value by partial selection on its own copy, so the caller's order is kept.
 */
#include "planner/median.hpp"

#include <algorithm>

namespace bayline::planner {

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace bayline::planner
