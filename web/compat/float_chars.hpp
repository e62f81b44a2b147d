#pragma once
// Floating-point to_chars and from_chars for a standard library that has only the integer
// ones (the browser toolchain's libc++ 13). They write and read exactly what the desktop's
// libstdc++ does, so every number the game prints or parses is the same text in both:
//  - toChars: the shortest text that reads back to the same value, in fixed notation
//    unless scientific is shorter ("1e+05", "0.001", "1.5e-05"), "inf", "-inf", "nan",
//    "-nan" and "-0" as printf writes them. The digits come from fmt's shortest
//    round-trip formatting; this file only chooses the notation.
//  - fromChars: fast_float's reading with the standard's errors: a value that is finite
//    in the text but too large or too small for the type is result_out_of_range, and on
//    any error the value is left as it was.
// web/compat/include/charconv puts them into std for the browser build; the desktop's
// tests compare them with the standard library's.
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace bayline::compat {

struct ToCharsResult {
    char* ptr;
    std::errc ec;
};
struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};

namespace detail {

inline ToCharsResult copyOut(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The plain shortest form of a finite, non-zero magnitude, given fmt's shortest text of it
// ("123.45", "1e+16", "1.5e-05", "0.001"): the significant digits and the power of ten of
// the last one, then whichever of fixed and scientific is shorter, fixed on a tie. Fixed
// notation of a whole number past its shortest digits writes the number's exact digits
// (2^70 is "1180591620717411303424"), which fmt's fixed formatting gives.
template <typename T>
std::string plainForm(T magnitude) {
    const std::string shortest = fmt::format("{}", magnitude);
    std::string digits;
    int pointAt = -1;   // digits before the decimal point
    int exponent = 0;
    for (std::size_t i = 0; i < shortest.size(); ++i) {
        const char c = shortest[i];
        if (c >= '0' && c <= '9') digits += c;
        else if (c == '.') pointAt = static_cast<int>(digits.size());
        else if (c == 'e' || c == 'E') {
            exponent = std::stoi(shortest.substr(i + 1));
            break;
        }
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    // value = 0.digits x 10^(exponent + pointAt) = digits x 10^(exponent + pointAt - n)
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    pointAt -= static_cast<int>(lead);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    const int last = exponent + pointAt - n;    // power of ten of the last digit
    const int scientificExponent = last + n - 1;

    const int absExponent = scientificExponent < 0 ? -scientificExponent : scientificExponent;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    const int fixedLength = last >= 0 ? n + last : (-last < n ? n + 1 : 2 - last);
    std::string out;
    if (fixedLength <= scientificLength) {
        if (last > 0) {
            out = fmt::format("{:.0f}", magnitude);
        } else if (last == 0) {
            out = digits;
        } else if (-last < n) {
            out = digits.substr(0, static_cast<std::size_t>(n + last)) + "." +
                  digits.substr(static_cast<std::size_t>(n + last));
        } else {
            out = "0." + std::string(static_cast<std::size_t>(-last - n), '0') + digits;
        }
        return out;
    }
    out = digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    out += scientificExponent < 0 ? "e-" : "e+";
    if (absExponent < 10) out += '0';
    out += std::to_string(absExponent);
    return out;
}

template <typename T>
ToCharsResult toChars(char* first, char* last, T value) {
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return copyOut(first, last, std::string(sign) + "nan");
    if (std::isinf(value)) return copyOut(first, last, std::string(sign) + "inf");
    if (value == 0) return copyOut(first, last, std::string(sign) + "0");
    return copyOut(first, last, sign + plainForm(std::fabs(value)));
}

// Whether the number read from [first, last) (no infinity, no NaN) has a digit other than
// zero before its exponent: a value that reads as zero then underflowed.
inline bool hasNonZeroDigit(const char* first, const char* last) {
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

template <typename T>
FromCharsResult fromChars(const char* first, const char* last, T& value) {
    T read{};
    const auto r = fast_float::from_chars(first, last, read);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    const char* body = first != last && *first == '-' ? first + 1 : first;
    const bool spelled = body != last && (*body == 'i' || *body == 'I' || *body == 'n' || *body == 'N');
    if (!spelled && (std::isinf(read) || (read == 0 && hasNonZeroDigit(body, r.ptr))))
        return {r.ptr, std::errc::result_out_of_range};
    value = read;
    return {r.ptr, std::errc()};
}

}  // namespace detail

inline ToCharsResult toChars(char* first, char* last, float value) { return detail::toChars(first, last, value); }
inline ToCharsResult toChars(char* first, char* last, double value) { return detail::toChars(first, last, value); }
inline FromCharsResult fromChars(const char* first, const char* last, float& value) {
    return detail::fromChars(first, last, value);
}
inline FromCharsResult fromChars(const char* first, const char* last, double& value) {
    return detail::fromChars(first, last, value);
}

}  // namespace bayline::compat
