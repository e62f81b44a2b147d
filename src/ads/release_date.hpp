#pragma once
// The build's release date from designer-set Year, Month, Day. A date left unset (any of
// them 0) or impossible (February 30) is no date: nothing fails, and ads are not held back.
#include <optional>

#include "platform/device/device.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::ads {

struct ReleaseDate {
    int year = 0, month = 0, day = 0;
};

[[nodiscard]] std::optional<ReleaseDate> releaseDateOf(int Year, int Month, int Day);
// True when there is no date, or it is not later than `now` (midnight of the day counts).
[[nodiscard]] bool releasedBy(const std::optional<ReleaseDate>& date, const device::LocalTime& now);
// Against the device's local clock (no device: released).
[[nodiscard]] bool releasedBy(const std::optional<ReleaseDate>& date, const Runtime& runtime);

}  // namespace bayline::ads
