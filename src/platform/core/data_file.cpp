/*
 * Joins a list of field problems into one Error, a line each in list order; an empty path prints
 * as (top).
 */
#include "platform/core/data_file.hpp"

#include <fmt/format.h>

namespace bayline::detail {

Error dataFileError(const std::string& file, const std::vector<FieldError>& problems) {
    std::string message;
    for (const FieldError& p : problems)
        message += fmt::format("{}{}: at {}: expected {}", message.empty() ? "" : "\n", file,
                               p.path.empty() ? "(top)" : p.path, p.expected);
    return Error{message};
}

}  // namespace bayline::detail
