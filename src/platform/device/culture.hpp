#pragma once
// The device culture: how numbers and dates are written where the player lives. A phone
// takes it from its region setting; here it comes from the locale variables, looked up in
// a small built-in table, so the game never depends on which system locales are installed.
// Every number and date the game shows goes through these functions.
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device.hpp"

namespace bayline::device {

struct Culture {
    std::string name;               // "en-US"
    std::string groupSeparator;     // UTF-8, between digit groups: "," "." U+00A0 U+202F
    std::string decimalSeparator;
    std::vector<int> groupSizes;    // from the right; the last size repeats: {3}, or {3, 2} in India
    std::string shortDatePattern;   // d dd M MM yy yyyy; anything else is written as it stands
    std::string longTimePattern;    // h hh H HH m mm s ss tt
    std::string amDesignator, pmDesignator;
};

// The culture of a locale name ("de_DE.UTF-8", "fr-CA", "pt_BR"): an exact language and
// region match, else the language's main culture, else en-US (also for "C" and "POSIX").
[[nodiscard]] const Culture& cultureForLocale(std::string_view locale);

// The culture the device reports: LC_ALL, else LANG.
[[nodiscard]] const Culture& systemCulture();

// Formats an integer with a custom numeric pattern: '0' a digit always written, '#' a digit
// written only when the number has it, ',' between digit placeholders groups the integer
// digits with the culture's separator and sizes; text before the first and after the last
// placeholder is written as it stands. As on a phone, a pattern without '0' writes nothing
// for zero ("###" gives "").
[[nodiscard]] std::string formatPattern(long long value, std::string_view pattern, const Culture& culture);

// Fixed point with `decimals` places ("f0", "f2"): no grouping, the culture's decimal
// separator, halves rounded away from zero, at most 15 places; a value that rounds to zero
// has no minus sign. Not-a-number and infinities are written as "NaN", "∞" and "-∞".
[[nodiscard]] std::string formatFixed(double value, int decimals, const Culture& culture);

// The default date-and-time text: the short date, a space, the long time.
[[nodiscard]] std::string formatDateTime(const LocalTime& time, const Culture& culture);

}  // namespace bayline::device
