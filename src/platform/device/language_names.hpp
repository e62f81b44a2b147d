#pragma once
// English names of the languages a device can report, by ISO 639-1 code.
#include <string_view>

namespace bayline::device {

// The English name of a two-letter code, or an empty view when it is not known.
[[nodiscard]] std::string_view languageName(std::string_view code);

}  // namespace bayline::device
