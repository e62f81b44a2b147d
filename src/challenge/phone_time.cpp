#include "challenge/phone_time.hpp"

#include <fmt/format.h>

#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::challenge {

std::string PhoneTime::timeText(const device::LocalTime& t) { return fmt::format("{} : {}", t.hour, t.minute); }

// The date at midnight in a plain month/day/year form with its time of day.
std::string PhoneTime::dateText(const device::LocalTime& t) {
    return fmt::format("{}/{}/{} 12:00:00 AM", t.month, t.day, t.year);
}

void PhoneTime::update() {
    const auto* device = runtime().service<device::Device>();
    if (!device) return;
    const device::LocalTime now = device->localNow();
    if (ui::Text* label = timeTXT.get()) label->text = timeText(now);
    if (ui::Text* label = dateTXT.get()) label->text = dateText(now);
}

}  // namespace bayline::challenge
