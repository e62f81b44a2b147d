#include "platform/ui/toggle.hpp"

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

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

bool Toggle::handles(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::handles(type);
}

void Toggle::pointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && isInteractable()) setIsOn(!isOn_);
}

}  // namespace bayline::ui
