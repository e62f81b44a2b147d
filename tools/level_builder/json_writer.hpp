#pragma once
// Writes a value tree as indented JSON, one field per line and short number arrays on one
// line, so generated files read well and diff line by line.
#include <string>

#include "platform/core/value.hpp"

namespace bayline::tools {

[[nodiscard]] std::string prettyJson(const Value& value);

}  // namespace bayline::tools
