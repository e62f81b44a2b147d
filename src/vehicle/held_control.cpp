/*
 * Keeps the latest press of each pointer as down and up events arrive, and on disable replays what
 * is left as pointer-ups to the triggers on the same object.
 */
#include "vehicle/held_control.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/ui/event_trigger.hpp"

namespace bayline::vehicle {

bool HeldControl::handles(ui::EventTriggerType type) const {
    return type == ui::EventTriggerType::PointerDown || type == ui::EventTriggerType::PointerUp;
}

void HeldControl::onPointerEvent(ui::EventTriggerType type, const ui::PointerEventData& data) {
    // Erasing before the push leaves at most one entry per pointerId, even after a repeated down.
    std::erase_if(held_, [&](const ui::PointerEventData& d) { return d.pointerId == data.pointerId; });
    if (type == ui::EventTriggerType::PointerDown) held_.push_back(data);
}

void HeldControl::onDisable() {
    // Looping over a local list keeps the iteration valid if a listener's reaction changes held_.
    const std::vector<ui::PointerEventData> releases = std::move(held_);
    held_.clear();
    for (const ui::PointerEventData& press : releases)
        for (ui::EventTrigger* trigger : gameObject().getComponents<ui::EventTrigger>())
            trigger->onPointerEvent(ui::EventTriggerType::PointerUp, press);
}

}  // namespace bayline::vehicle
