/*
 * Holds the texts of one language at a time and swaps them as the choice or the files change.
 * LoadLanguage turns a code into a table through the file cache, copies its entries into Fields
 * and records the code in current_; find answers from Fields alone. current_ doubles as state:
 * empty means a load is due, "-" means no table could be loaded. LoadLanguage also looks for
 * changed files first and drops their cache entries, so that table() parses them again.
 */
#include "i18n/i18n.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "i18n/i18n_text_translator.hpp"
#include "i18n/language_table.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_raster.hpp"

namespace bayline::i18n {

namespace {

// Device language names and the codes reported for them; any other language is "EN".
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kSystemCodes{{
    {"Afrikaans", "AF"}, {"Arabic", "AR"},     {"Basque", "EU"},     {"Belarusian", "BY"}, {"Bulgarian", "BG"},
    {"Catalan", "CA"},   {"Chinese", "ZH"},    {"Czech", "CS"},      {"Danish", "DA"},     {"Dutch", "NL"},
    {"English", "EN"},   {"Estonian", "ET"},   {"Faroese", "FO"},    {"Finnish", "FI"},    {"French", "FR"},
    {"German", "DE"},    {"Greek", "EL"},      {"Hebrew", "IW"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "IN"}, {"Italian", "IT"},   {"Japanese", "JA"},   {"Korean", "KO"},     {"Latvian", "LV"},
    {"Lithuanian", "LT"}, {"Norwegian", "NO"}, {"Polish", "PL"},     {"Portuguese", "PT"}, {"Romanian", "RO"},
    {"Russian", "RU"},   {"SerboCroatian", "SH"}, {"Slovak", "SK"},  {"Slovenian", "SL"},  {"Spanish", "ES"},
    {"Swedish", "SV"},   {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UK"},  {"Vietnamese", "VI"},
    {"", "EN"},
}};

bool isTableCode(std::string_view code) {
    return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}


}  // namespace

// Some table codes differ from the ISO ones, such as "fe" for "fr" and "jp" for "ja". The match is
// case-sensitive: "It" is found, while "it" falls through to "en".
std::string_view isoCodeOf(std::string_view tableCode) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kIso{{
        {"en", "en"}, {"hi", "hi"}, {"de", "de"}, {"fe", "fr"}, {"It", "it"},
        {"ci", "zh"}, {"re", "ru"}, {"tr", "tr"}, {"jp", "ja"},
    }};
    for (const auto& [table, iso] : kIso)
        if (table == tableCode) return iso;
    return "en";
}

I18n::I18n(Runtime& runtime) : runtime_(runtime) {}

// The service is created on demand. Once LoadLanguage has run, current_ is a code or "-", so later
// calls do not load again, even when no table was found.
I18n& I18n::of(Runtime& runtime) {
    I18n* service = runtime.service<I18n>();
    if (!service) service = &runtime.addService(std::make_unique<I18n>(runtime));
    if (service->current_.empty()) service->loadStoredLanguage();   // the first use loads the stored language
    return *service;
}

void I18n::offerTranslator(I18nTextTranslator& translator) {
    // A later translator is taken only when obj_ no longer refers to one.
    if (!obj_) obj_.reset(&translator);
}

std::filesystem::path I18n::fileOf(std::string_view code) const {
    return runtime_.assets().root() / "I18n" / (std::string(code) + ".txt");
}

I18n::Cached& I18n::table(const std::string& code) {
    auto it = cache_.find(code);
    // A missing file is cached too, with exists false, so asking again does not touch the disk
    // until refreshChangedFiles sees the file appear.
    if (it != cache_.end()) return it->second;
    Cached cached;
    const auto file = fileOf(code);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        LanguageTable parsed = parseLanguageTable(text.str());
        ++parses_;
        if (parsed.error) log::error("i18n", "{}: {}; the entries after it are not read", file.string(), *parsed.error);
        cached.entries = std::move(parsed.entries);
        // refreshChangedFiles compares the file with this time and size to detect an edit.
        cached.written = std::filesystem::last_write_time(file, ec);
        cached.size = std::filesystem::file_size(file, ec);
        cached.exists = true;
    }
    return cache_.emplace(code, std::move(cached)).first->second;
}

void I18n::refreshChangedFiles() {
    // A look at the files costs system calls; an edited table shows within a second.
    const double now = runtime_.time().unscaledTime;
    // A negative lastChecked_ forces a check, and so does a clock reading earlier than the last
    // one, so a clock that starts over cannot hold checks back.
    if (lastChecked_ >= 0.0 && now - lastChecked_ < kFileCheckSeconds && now >= lastChecked_) return;
    lastChecked_ = now;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const auto file = fileOf(it->first);
        std::error_code ec;
        const bool exists = std::filesystem::is_regular_file(file, ec);
        const bool changed = exists != it->second.exists ||
                             (exists && (std::filesystem::last_write_time(file, ec) != it->second.written ||
                                         std::filesystem::file_size(file, ec) != it->second.size));
        if (changed) {
            // With current_ empty, LoadLanguage does not return early when the same code is asked
            // for.
            if (it->first == current_) current_.clear();   // reload into Fields below
            // erase hands back the next position, since the erased iterator can no longer be
            // advanced.
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void I18n::LoadLanguage(const std::string& l) {
    refreshChangedFiles();
    std::string code = isTableCode(l) ? l : std::string(kEnglish);
    if (code == current_) return;
    // Two fallbacks lead to English: a code outside the known list, and a known code without a
    // file. After the second the comparison with current_ is repeated, so asking for a missing
    // table while English is loaded changes nothing.
    if (!table(code).exists) code = std::string(kEnglish);
    if (code == current_) return;
    const Cached& chosen = table(code);
    if (!chosen.exists) {
        // A repeated failure stays quiet, because current_ is already "-" from the first one.
        if (current_ != "-") log::error("i18n", "File not found for I18n: Assets/Resources/I18n/{}.txt", l);
        Fields.clear();
        current_ = "-";   // nothing loaded; asked again only when a file appears
        return;
    }
    // Fields receives its own copy, so erasing the cache entry later leaves the texts in use
    // intact.
    Fields = chosen.entries;
    current_ = code;
    // Clearing the record lets a key that is missing from the new table be reported again.
    reportedMissing_.clear();
    if (auto* renderer = runtime_.service<render::Renderer>()) renderer->text().setLanguage(isoCodeOf(code));
}

void I18n::loadStoredLanguage() { LoadLanguage(runtime_.prefs().getString(kLanguageKey)); }

// The pointer refers into Fields and must not be kept across a LoadLanguage call, which may
// replace the entries. A missing key gives null and is logged the first time it is asked for.
const std::string* I18n::find(const std::string& key) {
    auto it = Fields.find(key);
    if (it != Fields.end()) return &it->second;
    if (reportedMissing_.insert(key).second)
        log::error("i18n", "the language table \"{}\" has no text for \"{}\"", current_, key);
    return nullptr;
}

std::string I18n::Get2LetterISOCodeFromSystemLanguage() const {
    const auto* device = runtime_.service<device::Device>();
    // Without a device the name is empty, which matches the last row of kSystemCodes and gives
    // "EN".
    const std::string name = device ? device->systemLanguageName() : std::string();
    for (const auto& [language, code] : kSystemCodes)
        if (language == name) return std::string(code);
    return "EN";
}

std::string I18n::GetLanguage() const {
    std::string code = Get2LetterISOCodeFromSystemLanguage();
    // std::tolower needs a value in unsigned char range, hence the parameter type. The result is
    // not a table code: French gives "fr", where isoCodeOf expects "fe".
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

}  // namespace bayline::i18n
