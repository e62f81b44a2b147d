#include <cstdlib>
#include <string_view>

#include "fuzz_targets.hpp"
#include "i18n/language_table.hpp"

namespace bayline::fuzz {

// A language table (assets/I18n/CODE.txt), read as the game reads it, each text composed
// with values as a label composes it.
int languageTable(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const i18n::LanguageTable table = i18n::parseLanguageTable(text);
    for (const auto& [key, value] : table.entries) {
        // A key is what comes before a line's first "=": it can hold neither.
        if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) std::abort();
        (void)i18n::fillPlaceholders(value, {"{1}", "12", ""});
    }
    return 0;
}

}  // namespace bayline::fuzz
