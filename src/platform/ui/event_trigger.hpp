#pragma once
// EventTrigger: pointer events of its object bound to operations, in the scene file
//   "triggers": [{"eventID": "PointerDown", "callback": [{"target": "Door", "call": "DoorOpener.Open"}]}]
// or from code with addListener(). Like the engine's own, an event trigger takes every
// pointer event that reaches its object: it is the handler of that object for presses,
// clicks and drags, whatever entries it has.
//
// Drags reach it once the pointer has moved the drag threshold from where it went down.
// While an entry runs, the pointer is readable both as the listener's argument and
// through UiSystem::currentPointer(), so a bound operation can ask where the pointer is.
#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/ui/pointer_event.hpp"

namespace bayline::ui {

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    EventList callback;

    static void describeFields(FieldListOf<EventTriggerEntry> auto& f) {
        f.field("eventID", &EventTriggerEntry::eventID).field("callback", &EventTriggerEntry::callback);
    }
};

class EventTrigger final : public Component, public PointerHandler {
public:
    std::vector<EventTriggerEntry> triggers;

    // Appends an entry whose listener gets the pointer. A listener must not outlive what it
    // captures: capture handles (Ref), not raw pointers to other objects' components.
    void addListener(EventTriggerType type, std::function<void(const PointerEventData&)> listener);

    [[nodiscard]] bool handles(EventTriggerType) const override { return true; }
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    const PointerEventData* dispatching_ = nullptr;
};

}  // namespace bayline::ui
