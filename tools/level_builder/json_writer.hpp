#pragma once
// Writes a value tree as JSON laid out the way a person writes it:
//   - a value that fits on its line stays on one line (a vector, a colour, a short component);
//   - a longer array of numbers or strings, or a longer object whose values are numbers,
//     strings and such arrays, is filled line by line, continuing under its first entry,
//     when each entry fits on such a line:
//         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
//          "sizeDelta": [280, 70]}
//   - any other longer object takes one field per line, a longer array one element per line,
//     and so do the document's own fields.
#include <string>

#include "platform/core/value.hpp"

namespace bayline::tools {

// Lines stop at this many columns unless a single field is longer.
inline constexpr std::size_t kJsonLineWidth = 120;

[[nodiscard]] std::string prettyJson(const Value& value);

}  // namespace bayline::tools
