// The phone-style clock: hours and minutes as plain numbers, the date at midnight.
#include <gtest/gtest.h>

#include "challenge/phone_time.hpp"
#include "platform/device/culture.hpp"
#include "platform/device/device.hpp"

namespace bayline::challenge {
namespace {

TEST(PhoneTime, ShowsPlainHoursAndMinutesAndTheDateAtMidnight) {
    device::LocalTime t;
    t.year = 2026, t.month = 12, t.day = 25;
    EXPECT_EQ(PhoneTime::timeText(t), "0 : 0");
    t.hour = 9, t.minute = 5;
    EXPECT_EQ(PhoneTime::timeText(t), "9 : 5");
    t.hour = 23, t.minute = 59;
    EXPECT_EQ(PhoneTime::timeText(t), "23 : 59");
    // The date in the device culture's own form, always at midnight.
    EXPECT_EQ(PhoneTime::dateText(t, device::cultureForLocale("en_US.UTF-8")), "12/25/2026 12:00:00 AM");
    EXPECT_EQ(PhoneTime::dateText(t, device::cultureForLocale("de_DE.UTF-8")), "25.12.2026 00:00:00");
}

}  // namespace
}  // namespace bayline::challenge
