/*
 * Formats whole numbers, decimals and dates as a culture writes them. A locale string is split
 * into language and region and matched against a fixed table, and the formatting functions take
 * the chosen Culture as an argument. They work on digit strings and patterns themselves and do not
 * depend on the process locale for separators. Whole-number patterns can group digits; formatFixed
 * does not group.
 */
#include "platform/device/culture.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace bayline::device {
namespace {

// Both spaces take several bytes in UTF-8, so separators are strings, not single characters.
constexpr const char* kNbsp = "\u00A0";          // no-break space
constexpr const char* kNarrowNbsp = "\u202F";    // narrow no-break space

// Separators and patterns as phones write them for each culture. The first culture of a
// language is the one a locale with only that language (or an unknown region) gets.
const std::array<Culture, 20>& cultures() {
    // Each row gives name, group separator, decimal separator, group sizes, date pattern, time
    // pattern and the two day-half markers. The first row is also the fallback for unknown
    // languages. The table is static, so references to its rows stay valid.
    static const std::array<Culture, 20> table{{
        {"en-US", ",", ".", {3}, "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
        {"en-GB", ",", ".", {3}, "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
        {"en-IN", ",", ".", {3, 2}, "dd-MM-yyyy", "h:mm:ss tt", "AM", "PM"},
        {"hi-IN", ",", ".", {3, 2}, "dd-MM-yyyy", "h:mm:ss tt", "am", "pm"},
        {"de-DE", ".", ",", {3}, "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
        {"de-CH", "'", ".", {3}, "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
        {"fr-FR", kNarrowNbsp, ",", {3}, "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
        {"fr-CA", kNbsp, ",", {3}, "yyyy-MM-dd", "HH:mm:ss", "a.m.", "p.m."},
        {"it-IT", ".", ",", {3}, "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
        {"es-ES", ".", ",", {3}, "dd/MM/yyyy", "H:mm:ss", "a. m.", "p. m."},
        {"es-MX", ",", ".", {3}, "dd/MM/yyyy", "HH:mm:ss", "a. m.", "p. m."},
        {"pt-BR", ".", ",", {3}, "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
        {"pt-PT", kNbsp, ",", {3}, "dd/MM/yyyy", "HH:mm:ss", "da manhã", "da tarde"},
        {"nl-NL", ".", ",", {3}, "d-M-yyyy", "HH:mm:ss", "a.m.", "p.m."},
        {"ru-RU", kNbsp, ",", {3}, "dd.MM.yyyy", "H:mm:ss", "AM", "PM"},
        {"pl-PL", kNbsp, ",", {3}, "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
        {"tr-TR", ".", ",", {3}, "d.MM.yyyy", "HH:mm:ss", "ÖÖ", "ÖS"},
        {"zh-CN", ",", ".", {3}, "yyyy/M/d", "HH:mm:ss", "上午", "下午"},
        {"ja-JP", ",", ".", {3}, "yyyy/MM/dd", "H:mm:ss", "午前", "午後"},
        {"ko-KR", ",", ".", {3}, "yyyy-MM-dd", "tt h:mm:ss", "오전", "오후"},
    }};
    return table;
}

// "de_DE.UTF-8@euro" -> language "de", region "DE".
void splitLocale(std::string_view locale, std::string& language, std::string& region) {
    // Both outputs are appended to and must arrive empty. Reading stops at the first character
    // that fits neither part, so an encoding suffix is ignored; "zh-Hans-CN" gives "zh" and
    // "HANS", which matches no row exactly and falls back to the first Chinese one.
    std::size_t i = 0;
    // The cast matters because isalpha is undefined for negative char values.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++]))));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) ++i;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        region.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++]))));
}

// Integer digits with group separators inserted by the culture's sizes.
std::string groupDigits(const std::string& digits, const Culture& culture) {
    std::string out;
    std::size_t end = digits.size();
    std::size_t sizeIndex = 0;
    std::vector<std::string_view> groups;
    const std::string_view all = digits;
    // Groups are cut from the right, and the last size repeats. With sizes {3, 2}, 12345678 is cut
    // into 678, 45, 23 and 1, giving "1,23,45,678".
    while (end > 0) {
        const int size = culture.groupSizes.empty() ? 0 : culture.groupSizes[std::min(sizeIndex, culture.groupSizes.size() - 1)];
        // A missing, zero or negative size puts all remaining digits into one group.
        const std::size_t take = size <= 0 ? end : std::min<std::size_t>(end, static_cast<std::size_t>(size));
        groups.push_back(all.substr(end - take, take));
        end -= take;
        ++sizeIndex;
    }
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        if (!out.empty()) out += culture.groupSeparator;
        out += *g;
    }
    return out;
}

std::string twoDigits(int n) { return fmt::format("{:02}", n); }

}  // namespace

const Culture& cultureForLocale(std::string_view locale) {
    std::string language, region;
    splitLocale(locale, language, region);
    const std::string exact = language + "-" + region;
    const Culture* firstOfLanguage = nullptr;
    // An exact match wins even when an earlier row shares the language: "de_CH" passes de-DE and
    // still finds de-CH, while "de_AT" ends with de-DE.
    for (const Culture& c : cultures()) {
        if (c.name == exact) return c;
        if (!firstOfLanguage && std::string_view(c.name).substr(0, 2) == language && language.size() == 2)
            firstOfLanguage = &c;
    }
    return firstOfLanguage ? *firstOfLanguage : cultures().front();
}

const Culture& systemCulture() {
    // LC_ALL takes precedence over LANG, and a variable set to nothing counts as unset.
    for (const char* var : {"LC_ALL", "LANG"})
        if (const char* value = std::getenv(var); value && *value) return cultureForLocale(value);
    return cultureForLocale("");
}

std::string formatPattern(long long value, std::string_view pattern, const Culture& culture) {
    // Where the digit placeholders run, and whether a ',' sits between two of them.
    const std::size_t first = pattern.find_first_of("#0");
    // Without a placeholder the pattern is returned as it is and the value is not shown.
    if (first == std::string_view::npos) return std::string(pattern);
    const std::size_t last = pattern.find_last_of("#0");
    // Digits are written at least from the leftmost '0' on; a ',' between placeholders groups.
    int minDigits = 0;
    bool grouped = false, zeroSeen = false;
    for (std::size_t i = first; i <= last; ++i) {
        if (pattern[i] == '0') zeroSeen = true;
        if (pattern[i] == ',') grouped = true;
        // Every placeholder from the leftmost '0' on counts: "#,##0" needs one digit, "0,000"
        // needs four, so 42 becomes "0,042" in en-US.
        if ((pattern[i] == '#' || pattern[i] == '0') && zeroSeen) ++minDigits;
    }
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    // Zero starts with no digits, so "#" prints nothing for it while "0" pads it to "0".
    std::string digits = magnitude == 0 ? std::string{} : std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    std::string number = grouped ? groupDigits(digits, culture) : digits;
    // The sign goes directly before the digits, after any text that precedes them in the pattern.
    if (value < 0 && !digits.empty()) number.insert(0, "-");
    return std::string(pattern.substr(0, first)) + number + std::string(pattern.substr(last + 1));
}

std::string formatFixed(double value, int decimals, const Culture& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-\u221E" : "\u221E";
    decimals = std::clamp(decimals, 0, 15);   // a double holds no more digits than that
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero, as phones format them.
    const double rounded = std::round(std::abs(value) * scale);
    // Rounding comes before the split, so a carry reaches the whole part: 1.999 with two decimals
    // gives 200, then "2.00".
    std::string digits = fmt::format("{:.0f}", rounded);
    // Padding leaves at least one digit before the separator: 0.05 with two decimals gives "5",
    // then "005", then "0.05".
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - decimals);
    if (decimals > 0) out += culture.decimalSeparator + digits.substr(digits.size() - decimals);
    // A negative value that rounds to zero gets no minus sign: -0.004 with two decimals is "0.00".
    if (value < 0 && rounded != 0.0) out.insert(0, "-");
    return out;
}

std::string formatDateTime(const LocalTime& time, const Culture& culture) {
    const std::string pattern = culture.shortDatePattern + " " + culture.longTimePattern;
    std::string out;
    // Consumes one run of equal characters at a time, and the run length picks the form. For
    // 14:07:09, "h:mm:ss tt" gives "2:07:09 PM" in en-US and "HH:mm:ss" gives "14:07:09". There is
    // no quoting, so a pattern cannot hold the letters handled below as plain text.
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const bool two = run >= 2;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
        switch (c) {
        case 'd': out += two ? twoDigits(time.day) : std::to_string(time.day); break;
        case 'M': out += two ? twoDigits(time.month) : std::to_string(time.month); break;
        case 'y': out += run >= 4 ? fmt::format("{:04}", time.year) : twoDigits(time.year % 100); break;
        case 'H': out += two ? twoDigits(time.hour) : std::to_string(time.hour); break;
        case 'h': out += two ? twoDigits(hour12) : std::to_string(hour12); break;
        case 'm': out += two ? twoDigits(time.minute) : std::to_string(time.minute); break;
        case 's': out += two ? twoDigits(time.second) : std::to_string(time.second); break;
        // The marker goes to the output, not the pattern, so the letters in "a.m." are not read as
        // fields.
        case 't': out += time.hour < 12 ? culture.amDesignator : culture.pmDesignator; break;
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

}  // namespace bayline::device
