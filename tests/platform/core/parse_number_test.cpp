// The number readers behind the console, the command line and recordings: the whole text
// or nothing, and a whole number however it is written but never one its range cannot hold.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/core/parse_number.hpp"

namespace bayline {
namespace {

TEST(ParseNumber, ReadsTheWholeTextOrNothing) {
    EXPECT_EQ(parseNumber<int>("-42"), -42);
    EXPECT_EQ(parseNumber<std::uint64_t>("5d0c8a7e9b1f2a33", 16), 0x5d0c8a7e9b1f2a33ull);
    EXPECT_EQ(parseNumber<float>("0.25"), 0.25f);
    for (std::string_view refused : {"", "+5", " 5", "5 ", "5x", "0x10", "1.5", "1e3", "2147483648"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(parseNumber<int>(refused), std::nullopt);
    }
    for (std::string_view refused : {"", "+1", " 1", "1,5", "0x1p4", "1e39"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(parseNumber<float>(refused), std::nullopt);
    }
    EXPECT_TRUE(parseNumber<float>("inf")) << "a recording keeps infinities";
    EXPECT_EQ(parseFiniteNumber<float>("inf"), std::nullopt);
    EXPECT_EQ(parseFiniteNumber<double>("nan"), std::nullopt);
    EXPECT_EQ(parseFiniteNumber<float>("-3.5"), -3.5f);
}

TEST(ParseWholeNumber, TakesAnyWritingOfAWholeNumberInRange) {
    constexpr long kIntMax = std::numeric_limits<int>::max();
    const std::pair<std::string_view, std::optional<long>> cases[] = {
        {"60", 60}, {"60.0", 60}, {"6e1", 60}, {"600e-1", 60}, {"0", 0}, {"-0", 0}, {"2147483647", kIntMax},
        // Out of range, not whole, not finite, or not all of the text.
        {"2147483648", std::nullopt}, {"-1", std::nullopt}, {"1e300", std::nullopt}, {"5e36", std::nullopt},
        {"1.5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"+6", std::nullopt}, {" 6", std::nullopt}, {"6 ", std::nullopt}, {"0x10", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseWholeNumber(text, 0, kIntMax), expected);
    }
    EXPECT_EQ(parseWholeNumber("-3", -5, 5), -3);
    EXPECT_EQ(parseWholeNumber("6", -5, 5), std::nullopt);
    EXPECT_EQ(wholeNumberIn(-2147483648.0, std::numeric_limits<int>::min(), kIntMax), std::numeric_limits<int>::min());
    EXPECT_EQ(wholeNumberIn(0.5, 0, 1), std::nullopt);
}

}  // namespace
}  // namespace bayline
