#pragma once
// Button: a press and a release on the same button fire onClick, if it is interactable.
// The release may come after the pointer left and came back; a release elsewhere fires
// nothing.
#include "platform/core/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace bayline::ui {

class Button final : public Selectable {
public:
    EventList onClick;

    [[nodiscard]] bool handles(EventTriggerType type) const override;

protected:
    void pointerEvent(EventTriggerType type, const PointerEventData& data) override;
};

}  // namespace bayline::ui
