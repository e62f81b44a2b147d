#pragma once
// Writes a value tree as JSON laid out the way a person writes it: a value that fits on its
// line stays on one line (a vector, a colour, a short component), a longer object takes one
// field per line and a longer array one element per line. Arrays of numbers and strings are
// always one line, and the document's own fields each start a line.
#include <string>

#include "platform/core/value.hpp"

namespace bayline::tools {

// Lines stop at this many columns unless a single array of numbers or strings is longer.
inline constexpr std::size_t kJsonLineWidth = 120;

[[nodiscard]] std::string prettyJson(const Value& value);

}  // namespace bayline::tools
