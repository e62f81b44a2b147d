// The phone-style clock: hours and minutes as plain numbers, the date at midnight.
#include <gtest/gtest.h>

#include "challenge/phone_time.hpp"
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
    EXPECT_EQ(PhoneTime::dateText(t), "12/25/2026 12:00:00 AM");
}

}  // namespace
}  // namespace bayline::challenge
