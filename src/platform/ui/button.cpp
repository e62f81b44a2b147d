/*
 * Adds the click to the events Selectable takes, and turns it into onClick only while the button
 * is interactable.
 */
#include "platform/ui/button.hpp"

namespace bayline::ui {

bool Button::handles(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::handles(type);
}

void Button::pointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && isInteractable()) onClick.invoke();
}

}  // namespace bayline::ui
