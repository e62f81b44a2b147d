/*
 * Turns a double, or text read as one, into a long only when the conversion is exact and within
 * the caller's bounds.
 */
#include "platform/core/parse_number.hpp"

#include <cmath>

namespace bayline {

std::optional<long> wholeNumberIn(double value, long least, long most) {
    // Written as a negated "in range" test so that NaN, which fails both comparisons, is turned
    // away before the cast.
    if (!(value >= static_cast<double>(least) && value <= static_cast<double>(most)) || std::floor(value) != value)
        return std::nullopt;
    return static_cast<long>(value);
}

std::optional<long> parseWholeNumber(std::string_view text, long least, long most) {
    const std::optional<double> value = parseNumber<double>(text);
    return value ? wholeNumberIn(*value, least, most) : std::nullopt;
}

}  // namespace bayline
