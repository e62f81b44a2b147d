// Numbers and dates as the device culture writes them: digit grouping by pattern, fixed
// point, the default date-and-time text, and which culture a locale name gets.
#include "platform/device/culture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace bayline::device {
namespace {

// One row of the table: the value formatted with the pattern under the locale's culture must give
// exactly this text.
struct PatternCase {
    long long value;
    const char* pattern;
    const char* locale;
    const char* text;
};

TEST(CultureFormat, CustomPatternsGroupWithTheCulturesSeparator) {
    // French groups with a narrow no-break space and Russian with a no-break space, written as
    // escapes because they look like plain spaces. An escape takes exactly four hex digits, so the
    // 234 after it stays part of the number.
    const PatternCase cases[] = {
        {1400, "###,###,###,###", "en_US", "1,400"},
        {51, "###,###,###,###", "en_US", "51"},
        {1234567890, "###,###,###,###", "en_GB", "1,234,567,890"},
        {1400, "###,###,###,###", "de_DE.UTF-8", "1.400"},
        {1234567, "###,###,###,###", "fr_FR", "1\u202F234\u202F567"},
        {1234567, "###,###,###,###", "ru_RU", "1\u00A0234\u00A0567"},
        {1234567, "###,###,###,###", "hi_IN", "12,34,567"},   // Indian grouping: 3, then 2s
        {-1400, "###,###,###,###", "en_US", "-1,400"},
        {0, "###,###,###,###", "en_US", ""},                  // no '0' placeholder: zero writes nothing
        {0, "#,##0", "en_US", "0"},
        {7, "000", "en_US", "007"},
        {1400, "#### coins", "de_DE", "1400 coins"},         // no ',' between placeholders: no grouping
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPattern(c.value, c.pattern, cultureForLocale(c.locale)), c.text)
            << c.value << " " << c.pattern << " " << c.locale;
}

// 2.5 gives 3, where rounding halves to even would give 2, and -2.5 gives -3, away from zero
// rather than upwards. 1.25 is exact in binary, so cutting it to one place is a true tie and gives
// 1,3 with the German comma.
TEST(CultureFormat, FixedPointRoundsHalvesAwayFromZero) {
    const Culture& en = cultureForLocale("en_US");
    EXPECT_EQ(formatFixed(0.0, 0, en), "0");
    EXPECT_EQ(formatFixed(59.5, 0, en), "60");
    EXPECT_EQ(formatFixed(2.5, 0, en), "3");
    EXPECT_EQ(formatFixed(-2.5, 0, en), "-3");
    EXPECT_EQ(formatFixed(-0.4, 0, en), "0") << "a value shown as zero carries no minus sign";
    EXPECT_EQ(formatFixed(0.05, 2, en), "0.05");
    EXPECT_EQ(formatFixed(1.25, 1, cultureForLocale("de_DE")), "1,3");
    EXPECT_EQ(formatFixed(std::nan(""), 2, en), "NaN");
    EXPECT_EQ(formatFixed(-HUGE_VAL, 0, en), "-\u221E");
}

TEST(CultureFormat, DefaultDateTimeIsShortDateThenLongTime) {
    // The last field is the day of the year counted from 1: 334 days precede December 2026, so the
    // 25th is 359, and 4 March is 31 + 28 + 4 = 63.
    const LocalTime midnight{2026, 12, 25, 0, 0, 0, 359};
    const LocalTime afternoon{2026, 3, 4, 13, 5, 7, 63};
    EXPECT_EQ(formatDateTime(midnight, cultureForLocale("en_US")), "12/25/2026 12:00:00 AM");
    // Hour 13 shows as 1 PM and midnight as 12 AM on a 12-hour clock. The US date has no leading
    // zeros, while the British one pads day and month and puts the day first.
    EXPECT_EQ(formatDateTime(afternoon, cultureForLocale("en_US")), "3/4/2026 1:05:07 PM");
    EXPECT_EQ(formatDateTime(midnight, cultureForLocale("de_DE")), "25.12.2026 00:00:00");
    EXPECT_EQ(formatDateTime(afternoon, cultureForLocale("en_GB")), "04/03/2026 13:05:07");
    EXPECT_EQ(formatDateTime(afternoon, cultureForLocale("ja_JP")), "2026/03/04 13:05:07");
    EXPECT_EQ(formatDateTime(afternoon, cultureForLocale("ko_KR")), "2026-03-04 오후 1:05:07");
}

TEST(CultureFormat, LocaleNamesPickTheirCulture) {
    // Underscore and hyphen both separate language from region, and an encoding or modifier after
    // the region does not affect the choice. A language that isn't known, like xx, ends at en-US.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"fr-CA", "fr-CA"}, {"fr_BE", "fr-FR"},   // unknown region: the language's own
        {"pt", "pt-BR"},          {"C", "en-US"},     {"POSIX", "en-US"},
        {"", "en-US"},            {"xx_YY", "en-US"}, {"en_AU.UTF-8@euro", "en-US"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(cultureForLocale(locale).name, name) << locale;
}

TEST(CultureFormat, DeviceCultureCanBeOverridden) {
    Device device;
    device.setCultureOverride("de_DE");
    EXPECT_EQ(device.culture().name, "de-DE");
    device.setCultureOverride(std::nullopt);
    // Compares addresses, not names: with the override cleared, the device must hand out the very
    // object systemCulture() returns. The check therefore holds whatever locale the machine runs
    // under.
    EXPECT_EQ(&device.culture(), &systemCulture());
}

}  // namespace
}  // namespace bayline::device
