/*
 * Refreshes the two clock labels on each update from a single reading of the device's local time,
 * skipping a label whose reference is empty.
 */
#include "challenge/phone_time.hpp"

#include <fmt/format.h>

#include "platform/core/runtime.hpp"
#include "platform/device/culture.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::challenge {

// The numbers are not zero-padded: hour 9, minute 5 gives "9 : 5".
std::string PhoneTime::timeText(const device::LocalTime& t) { return fmt::format("{} : {}", t.hour, t.minute); }

// The date at midnight in the device culture's default date-and-time form.
std::string PhoneTime::dateText(const device::LocalTime& t, const device::Culture& culture) {
    device::LocalTime midnight = t;
    midnight.hour = midnight.minute = midnight.second = 0;
    return device::formatDateTime(midnight, culture);
}

void PhoneTime::update() {
    const auto* device = runtime().service<device::Device>();
    // Without a device service both labels keep the text they had.
    if (!device) return;
    const device::LocalTime now = device->localNow();
    if (ui::Text* label = timeTXT.get()) label->text = timeText(now);
    if (ui::Text* label = dateTXT.get()) label->text = dateText(now, device->culture());
}

}  // namespace bayline::challenge
