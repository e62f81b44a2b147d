#pragma once
// A phone-style clock panel: the local time as "9 : 5" and the local date (at midnight) as
// "12/25/2026 12:00:00 AM".
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::device {
struct LocalTime;
struct Culture;
}
namespace bayline::ui {
class Text;
}

namespace bayline::challenge {

class PhoneTime final : public Component {
public:
    Ref<ui::Text> timeTXT;
    Ref<ui::Text> dateTXT;

    void update() override;

    [[nodiscard]] static std::string timeText(const device::LocalTime& t);
    [[nodiscard]] static std::string dateText(const device::LocalTime& t, const device::Culture& culture);
};

}  // namespace bayline::challenge
