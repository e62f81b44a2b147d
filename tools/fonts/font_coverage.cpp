// Lists every character of the language tables that the labels cannot draw: neither the
// default font nor any font of the fallback chain (the rasteriser's own, in the order the
// table's language uses) has a glyph for it, regular or bold. Exits 1 when any is missing,
// so CI fails until the fonts are made again from the tables (tools/fonts/make_fonts.py).
//   font_coverage ASSET_DIR [--fonts FONT_DIR]
// Tables are ASSET_DIR/I18n/*.txt, read as the game reads them; only texts are checked,
// not keys or comments. No table folder at all is not an error.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "i18n/language_table.hpp"
#include "platform/render/text_raster.hpp"

namespace {

namespace fs = std::filesystem;

std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000)
        out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    else
        out += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    return out;
}

// Missing characters of one table, read as the game reads it, each reported once.
int checkTable(const fs::path& table, const std::string& shownName, bayline::render::TextRasterizer& text) {
    std::ifstream in(table, std::ios::binary);
    if (!in) {
        std::cerr << shownName << ": cannot be read\n";
        return 1;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    const bayline::i18n::LanguageTable parsed = bayline::i18n::parseLanguageTable(contents.str());
    if (parsed.error) std::cerr << shownName << ": " << *parsed.error << "\n";
    text.setLanguage(bayline::i18n::isoCodeOf(table.stem().string()));
    // Where each key stands, for the report.
    std::map<std::string, int> lineOf;
    std::istringstream lines(contents.str());
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && !line.starts_with("#")) lineOf.emplace(line.substr(0, eq), number);
    }
    std::vector<char32_t> reported;
    for (const auto& [key, value] : parsed.entries) {
        for (bool bold : {false, true}) {
            bayline::render::TextStyle style;
            style.bold = bold;
            for (char32_t cp : text.missingGlyphs(value, style)) {
                if (std::find(reported.begin(), reported.end(), cp) != reported.end()) continue;
                reported.push_back(cp);
                std::cout << fmt::format("{}:{} {}: U+{:04X} {}\n", shownName, lineOf[key], key, static_cast<std::uint32_t>(cp), utf8Of(cp));
            }
        }
    }
    return static_cast<int>(reported.size()) + (parsed.error ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--fonts")) {
        std::cerr << "usage: font_coverage ASSET_DIR [--fonts FONT_DIR]\n";
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path fonts = argc == 4 ? fs::path(argv[3]) : assets / "fonts";
    if (!fs::is_directory(assets) || !fs::is_directory(fonts)) {
        std::cerr << "font_coverage: " << (fs::is_directory(assets) ? fonts : assets).string() << " is not a folder\n";
        return 2;
    }
    std::vector<fs::path> tables;
    if (fs::is_directory(assets / "I18n"))
        for (const auto& entry : fs::directory_iterator(assets / "I18n"))
            if (entry.path().extension() == ".txt") tables.push_back(entry.path());
    std::sort(tables.begin(), tables.end());
    bayline::render::TextRasterizer text(fonts);
    int missing = 0;
    for (const fs::path& table : tables) missing += checkTable(table, "I18n/" + table.filename().string(), text);
    if (missing > 0) {
        std::cerr << "font_coverage: " << missing << " characters cannot be drawn; make the fonts again: "
                  << "/usr/bin/python3 tools/fonts/make_fonts.py\n";
        return 1;
    }
    std::cout << "font_coverage: every character of " << tables.size() << " language tables draws\n";
    return 0;
}
