/*
 * Reads a language file's text into a map and fills numbered values into its texts.
 * parseLanguageTable cuts the input into lines and passes each text through unescapeLineBreaks;
 * fillPlaceholders works separately, on one text at a time.
 */
#include "i18n/language_table.hpp"

#include <fmt/format.h>

namespace bayline::i18n {

namespace {

std::string unescapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A backslash before another character, or at the very end, is copied as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

LanguageTable parseLanguageTable(std::string_view text) {
    LanguageTable table;
    std::size_t start = 0;
    for (int lineNumber = 1; start < text.size(); ++lineNumber) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // A CR belongs to the line end just when an LF follows it; on a last line without LF it
        // stays in the text.
        if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        // A found "=" means the line is not empty, so front() is valid; the order of the two tests
        // matters.
        if (eq == std::string_view::npos || line.front() == '#') continue;
        std::string key(line.substr(0, eq));
        if (table.entries.count(key)) {
            table.error = fmt::format("line {}: the key \"{}\" is given a second time", lineNumber, key);
            break;
        }
        table.entries.emplace(std::move(key), unescapeLineBreaks(line.substr(eq + 1)));
    }
    return table;
}

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // Allows one or two characters between the braces: "{12}" has close - i = 3 and
            // passes, "{123}" has 4 and stays text.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') digits = false;
                    else index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                }
                if (digits && index < values.size()) {
                    // Inserted values are not scanned again, so a value holding "{1}" appears as
                    // written.
                    out += values[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace bayline::i18n
