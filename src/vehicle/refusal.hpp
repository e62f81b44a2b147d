#pragma once
// A component built in code (not through a scene file, whose loader checks declared
// limits) meets the same limits when it starts: broken data is refused with one log line
// naming the object and the faults, and the component stays inert instead of crashing.
#include <string>
#include <string_view>
#include <vector>

namespace bayline {
class Component;
}

namespace bayline::vehicle {

// Logs the refusal and returns true when there are problems; false when there are none.
bool refuseMisconfigured(const Component& component, std::string_view typeName, const std::vector<std::string>& problems);

}  // namespace bayline::vehicle
