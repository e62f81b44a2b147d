#include "platform/ui/toggle.hpp"

#include "platform/core/game_object.hpp"

namespace bayline::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(Value(on));
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::onEnable() { showGraphic(); }

// The graphics inside the check mark go with it (a switch's knob on its lit track).
void Toggle::showGraphic() {
    Graphic* g = graphic.get();
    if (!g) return;
    for (Graphic* part : g->gameObject().getComponentsInChildren<Graphic>(true)) part->setEnabled(isOn_);
}

bool Toggle::handles(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::handles(type);
}

void Toggle::pointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && isInteractable()) setIsOn(!isOn_);
}

}  // namespace bayline::ui
