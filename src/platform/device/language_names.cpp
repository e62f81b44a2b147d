/*
 * Turns a language code into its English name by scanning a constant table of string literals, so
 * the returned views stay valid for the whole run.
 */
#include "platform/device/language_names.hpp"

#include <array>
#include <utility>

namespace bayline::device {
namespace {
// Names may repeat ("no" and "nb", "sr" and "hr"), so a name does not lead back to one code.
// Adding a row means raising the array size.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> kLanguages{{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
}};
}  // namespace

// The match is exact, so "DE" finds nothing. Device::systemLanguageCode takes the empty view as
// its cue to fall back to "en".
std::string_view languageName(std::string_view code) {
    for (const auto& [c, name] : kLanguages)
        if (c == code) return name;
    return {};
}

}  // namespace bayline::device
