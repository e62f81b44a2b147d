#pragma once
// The text format of a language table: one KEY=Text entry per line. Lines end with LF or
// CR LF (a lone CR stays in the text); a line starting with "#" or holding no "=" is
// skipped; the key is everything before the first "=", the text everything after it, with
// nothing trimmed; backslash-n in a text is a line break. A key given twice stops the
// reading at that line, keeping what came before.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bayline::i18n {

struct LanguageTable {
    std::map<std::string, std::string> entries;
    std::optional<std::string> error;   // why reading stopped early, with the line number
};

[[nodiscard]] LanguageTable parseLanguageTable(std::string_view text);

// The pattern with {0}, {1}, ... replaced by the values; a placeholder without a value
// stays as it is.
[[nodiscard]] std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace bayline::i18n
