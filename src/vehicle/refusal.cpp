/*
 * Turns a list of configuration problems into a yes-or-no answer and logs them as one error,
 * joined by semicolons; going inert is left to the caller.
 */
#include "vehicle/refusal.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace bayline::vehicle {

bool refuseMisconfigured(const Component& component, std::string_view typeName, const std::vector<std::string>& problems) {
    if (problems.empty()) return false;
    log::error("vehicle", "{} on \"{}\" is refused: {}", typeName, component.gameObject().path(),
               fmt::join(problems, "; "));
    return true;
}

}  // namespace bayline::vehicle
