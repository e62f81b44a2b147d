#include "platform/ui/event_trigger.hpp"

namespace bayline::ui {

void EventTrigger::addListener(EventTriggerType type, std::function<void(const PointerEventData&)> listener) {
    EventTriggerEntry entry;
    entry.eventID = type;
    // The entry lives in this trigger, so capturing `this` cannot outlive it.
    entry.callback.listeners.push_back([this, listener = std::move(listener)](const Value&) {
        if (dispatching_) listener(*dispatching_);
    });
    triggers.push_back(std::move(entry));
}

void EventTrigger::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    const PointerEventData* outer = dispatching_;
    dispatching_ = &data;
    // Copies: an entry's operation may add entries and so move the list.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        const EventList callback = triggers[i].callback;
        callback.invoke();
    }
    dispatching_ = outer;
}

}  // namespace bayline::ui
