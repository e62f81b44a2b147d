#pragma once
// HeldControl: makes an on-screen control that acts while held (a pedal, a steer button,
// the horn) let go when it is hidden under a finger. Hidden objects take no pointer
// events, so the lift of that finger would never reach the control: after a pause taken
// with the other thumb, the car would drive on at full throttle. On hiding, the event
// trigger of this object gets a pointer-up for every pointer still down on it.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_event.hpp"

namespace bayline::vehicle {

class HeldControl final : public Component, public ui::PointerHandler {
public:
    void onDisable() override;

    [[nodiscard]] bool handles(ui::EventTriggerType type) const override;
    void onPointerEvent(ui::EventTriggerType type, const ui::PointerEventData& data) override;

private:
    std::vector<ui::PointerEventData> held_;   // the press of each pointer down on this control
};

}  // namespace bayline::vehicle
