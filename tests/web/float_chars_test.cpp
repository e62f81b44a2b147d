// The browser build's floating-point to_chars/from_chars must give the text and the values
// the desktop's standard library gives, so a number reads and prints the same in both.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "compat/float_chars.hpp"

namespace {

// The unsigned integer as wide as T. Comparing bits tells -0 from 0, which == does not.
template <typename T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// The shortest text of a double takes at most 24 characters, so 64 always suffice and the error
// code needs no look.
template <typename T>
std::string standardText(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The error check is an EXPECT because a fatal assertion cannot be used in a function that returns
// a value.
template <typename T>
std::string compatText(T value) {
    char buf[64];
    const auto r = bayline::compat::toChars(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <typename T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    // Several values sit where the shortest form changes: 1e4 is written 10000, as long as 1e+04,
    // while 1e5 becomes 1e+05, shorter than 100000. 16777217 is 2^24 + 1, which a float cannot
    // hold and rounds to 16777216.
    std::vector<T> v{T(0), T(1), T(0.1), T(0.3), T(2) / T(3), T(100), T(1e4), T(1e5), T(123456), T(1234567),
                     T(12345678), T(1e-3), T(1e-4), T(1.5e-5), T(0.00012), T(1234e-7), T(1234e5), T(1234e6),
                     T(9.5), T(16777216), T(16777217), T(1e15), T(1e16), T(1e17), T(123.456), T(-42.25),
                     L::max(), L::min(), L::denorm_min(), L::lowest(), L::epsilon(), L::infinity(),
                     L::quiet_NaN()};
    if constexpr (std::is_same_v<T, double>) {
        v.insert(v.end(), {1e100, 1e-100, 1.7976931348623157e308, 5e-324, 9007199254740993.0, 1e22, 1e23});
    }
    // The count is taken before the loop, because the loop itself grows v and would never end
    // against v.size(). The negated copies add -0, which has a sign to print.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

// Random bit patterns cover every exponent and the digit counts alike.
template <typename T, typename Bits>
std::vector<T> randomValues(std::size_t count) {
    // The seed is fixed and the standard defines this generator's output, so a failure comes back
    // with the same values on each run. For float the cast keeps the low 32 bits.
    std::mt19937_64 random(20240611);
    std::vector<T> v;
    v.reserve(count);
    for (std::size_t i = 0; i < count; ++i) v.push_back(std::bit_cast<T>(static_cast<Bits>(random())));
    return v;
}

template <typename T>
void expectSameText(const std::vector<T>& values) {
    int mismatches = 0;
    for (const T value : values) {
        const std::string want = standardText(value);
        const std::string got = compatText(value);
        // The counter rises only on a mismatch and keeps rising after the tenth, so the output
        // stays short while the final check still shows the full count.
        if (want != got && ++mismatches <= 10)
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<BitsOf<T>>(value)
                          << ": standard \"" << want << "\", compat \"" << got << "\"";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatToChars, WritesWhatTheStandardLibraryWrites) {
    expectSameText(edgeValues<float>());
    expectSameText(edgeValues<double>());
    expectSameText(randomValues<float, std::uint32_t>(200000));
    expectSameText(randomValues<double, std::uint64_t>(200000));
}

TEST(FloatToChars, RefusesABufferTooSmallAndWritesNothingPastIt) {
    char buf[8] = "xxxxxxx";
    // The text 1.25e-07 needs eight characters and the range has four. buf[4] is the first byte
    // past that range, so it must keep its x. The later 1.25 fills the four exactly.
    const auto r = bayline::compat::toChars(buf, buf + 4, 1.25e-7f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + 4);
    EXPECT_EQ(buf[4], 'x');
    const auto fits = bayline::compat::toChars(buf, buf + 4, 1.25f);
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(buf, fits.ptr), "1.25");
}

template <typename T>
void expectSameReading(const std::string& text) {
    // Both readers start from the same value, exact in float and double, so a reader that writes
    // its output on failure shows up.
    const T untouched = T(-7.5);
    T want = untouched, got = untouched;
    const auto s = std::from_chars(text.data(), text.data() + text.size(), want);
    const auto c = bayline::compat::fromChars(text.data(), text.data() + text.size(), got);
    EXPECT_EQ(s.ec, c.ec) << "\"" << text << "\"";
    EXPECT_EQ(s.ptr - text.data(), c.ptr - text.data()) << "\"" << text << "\"";
    if (s.ec == std::errc()) {
        // A NaN has many bit patterns, so for it only being NaN counts; other results must agree
        // bit for bit, the sign of zero included.
        if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << "\"" << text << "\"";
        else EXPECT_EQ(std::bit_cast<BitsOf<T>>(want), std::bit_cast<BitsOf<T>>(got)) << "\"" << text << "\"";
    } else {
        EXPECT_EQ(got, untouched) << "\"" << text << "\": a failed reading changed the value";
    }
}

// Many texts test where reading stops: 1e yields 1 and stops before the e, 0x1p3 yields 0 and
// stops at the x, and +1 or a leading space fails at once. Others test range and rounding: 1e39 is
// too large for float but fits double, and 1.000000059604644775390625 lies halfway between two
// floats and goes to the even one, 1.
const std::vector<std::string>& textsToRead() {
    static const std::vector<std::string> texts{
        "0", "-0", "1", "-1", "0.1", "1e5", "1E5", "1e+05", "1.5e-05", ".5", "5.", "-.5", "00012.5000", "1e",
        "1e+", "1e-", "e5", "", "-", ".", "+1", " 1", "1 ", "1x", "0x1p3", "inf", "-inf", "INF", "infinity",
        "-Infinity", "infin", "nan", "-nan", "NaN", "nan(123)", "nan(", "1e39", "-1e39", "3.5e38", "3.4028235e38",
        "3.4028236e38", "1e-38", "1e-45", "1e-46", "7e-46", "1e-50", "-1e-50", "0e999", "0.0000e-999", "1e309",
        "1e-320", "1e-330", "2.2250738585072014e-308", "4.9406564584124654e-324", "123456789012345678901234567890",
        "0.000000000000000000000000000000000000000000001", "1.00000005960464477539", "1.000000059604644775390625",
        "9007199254740993", "1,5", "1e5.5", "--1", "-+1", "١"};
    return texts;
}

TEST(FloatFromChars, ReadsWhatTheStandardLibraryReads) {
    for (const std::string& text : textsToRead()) {
        expectSameReading<float>(text);
        expectSameReading<double>(text);
    }
}

// The standard's shortest text reads back to the same value, so agreeing with its reader also
// means recovering the number that was written, NaN payloads aside.
TEST(FloatFromChars, ReadsBackEveryShortestText) {
    for (const float value : randomValues<float, std::uint32_t>(50000)) expectSameReading<float>(standardText(value));
    for (const double value : randomValues<double, std::uint64_t>(50000)) expectSameReading<double>(standardText(value));
}

}  // namespace
