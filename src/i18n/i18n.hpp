#pragma once
// The one translation table of the running game, shared by every scene: text keys to
// display texts in the chosen language. The chosen language is the code stored under
// "lang" (written by the language picker); the device language is only reported.
//
// Reading a table costs a parse, and every translating label asks for the stored
// language's table every frame, so each language's table is parsed once and kept; it is
// read again only when its file changes (looked at once a second).
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/handle.hpp"
#include "platform/core/service.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::i18n {

class I18nTextTranslator;

// The table codes, in the language picker's option order.
inline constexpr std::array<std::string_view, 9> kLanguageCodes{"en", "hi", "de", "fe", "It", "ci", "re", "tr", "jp"};
inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kLanguageKey = "lang";   // string, the chosen table's code

// The ISO 639-1 code of a table's language ("jp" -> "ja", "ci" -> "zh", "fe" -> "fr"), for
// the text drawing, which draws Han characters in their Japanese forms for "ja".
[[nodiscard]] std::string_view isoCodeOf(std::string_view tableCode);

class I18n final : public Service {
public:
    explicit I18n(Runtime& runtime);

    // The current table (readable and replaceable).
    std::map<std::string, std::string> Fields;

    // Makes the table of language code `l` current; English for a code that has no table
    // (the empty code, anything not among the table codes). A code is never used to build
    // a file path unless it is one of the table codes.
    void LoadLanguage(const std::string& l);
    // The table of the code stored under "lang".
    void loadStoredLanguage();

    // The device language: two letters, lower case ("en" when it names no known language).
    [[nodiscard]] std::string GetLanguage() const;
    // The same code in upper case, in the device's older forms (Hebrew "IW", Indonesian "IN").
    [[nodiscard]] std::string Get2LetterISOCodeFromSystemLanguage() const;

    // The entry for `key`, or nullptr (logged once per key and table).
    [[nodiscard]] const std::string* find(const std::string& key);

    // The code of the table in Fields ("" before the first load), and how many tables
    // have been parsed in this run (the benchmark's and tests' window on the cache).
    [[nodiscard]] const std::string& currentCode() const { return current_; }
    [[nodiscard]] long parses() const { return parses_; }

    // The registered translator: the first one created while none is registered (or the
    // registered one is gone with its scene). The language picker asks it to translate.
    void offerTranslator(I18nTextTranslator& translator);
    [[nodiscard]] I18nTextTranslator* registeredTranslator() const { return obj_.get(); }

    // The game's table, made (and the stored language loaded) on first use.
    [[nodiscard]] static I18n& of(Runtime& runtime);

private:
    struct Cached {
        std::map<std::string, std::string> entries;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool exists = false;
    };
    [[nodiscard]] std::filesystem::path fileOf(std::string_view code) const;
    // Forgets the cached tables whose files changed, once a second at most.
    void refreshChangedFiles();
    Cached& table(const std::string& code);

    Runtime& runtime_;
    std::map<std::string, Cached> cache_;
    std::string current_;
    static constexpr double kFileCheckSeconds = 1.0;
    double lastChecked_ = -1.0;   // unscaled time of the last look at the files
    long parses_ = 0;
    std::set<std::string> reportedMissing_;
    Ref<I18nTextTranslator> obj_;
};

}  // namespace bayline::i18n
