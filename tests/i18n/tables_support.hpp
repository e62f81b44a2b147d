#pragma once
// The shipped language tables, read straight from the asset folder.
#include <fstream>
#include <sstream>
#include <string>

#include "i18n/language_table.hpp"

namespace bayline::i18n::test {

inline std::filesystem::path tableFile(const std::string& code) {
    return std::filesystem::path(BAYLINE_ASSET_DIR) / "I18n" / (code + ".txt");
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline LanguageTable shippedTable(const std::string& code) { return parseLanguageTable(readFile(tableFile(code))); }

// The shipped text for key in language code, with the values filled in.
inline std::string shipped(const std::string& code, const std::string& key, const std::vector<std::string>& values = {}) {
    const LanguageTable table = shippedTable(code);
    auto it = table.entries.find(key);
    return it == table.entries.end() ? "(no " + key + " in " + code + ")" : fillPlaceholders(it->second, values);
}

}  // namespace bayline::i18n::test
