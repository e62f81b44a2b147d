/*
 * Validates a calendar date and compares it with the local day, treating a missing date or device
 * as released.
 */
#include "ads/release_date.hpp"

#include <tuple>

#include "platform/core/runtime.hpp"

namespace bayline::ads {

std::optional<ReleaseDate> releaseDateOf(int Year, int Month, int Day) {
    if (Year <= 0 || Month <= 0 || Day <= 0) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February 29 is accepted in 2024 and 2000 but not in 1900.
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    // Month is tested first, which keeps the table index within 0 to 11.
    if (Month > 12 || Day > kDays[Month - 1] + (Month == 2 && leap ? 1 : 0)) return std::nullopt;
    return ReleaseDate{Year, Month, Day};
}

bool releasedBy(const std::optional<ReleaseDate>& date, const device::LocalTime& now) {
    if (!date) return true;
    // Tuples compare year, then month, then day: March 1 is later than February 28 although 1 is
    // less than 28.
    return std::tie(date->year, date->month, date->day) <= std::tie(now.year, now.month, now.day);
}

bool releasedBy(const std::optional<ReleaseDate>& date, const Runtime& runtime) {
    const device::Device* d = runtime.service<device::Device>();
    return !d || releasedBy(date, d->localNow());
}

}  // namespace bayline::ads
