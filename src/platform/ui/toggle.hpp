#pragma once
// Toggle: a click flips isOn. Its graphic (the check mark), with every graphic inside it,
// shows while it is on.
//
// Value events: setIsOn() fires onValueChanged with the new bool when the value changes,
// from a click or from code alike (setting the value it already has fires nothing).
// Loading a scene sets the stored value without an event; setIsOnWithoutNotify() does
// the same from code. The console's `call PATH Toggle.setIsOn true` acts as code does.
#include "platform/core/event_list.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/selectable.hpp"

namespace bayline::ui {

class Toggle final : public Selectable {
public:
    EventList onValueChanged;     // called with the new value (bool)
    Ref<Graphic> graphic;         // the check mark: enabled exactly while isOn

    [[nodiscard]] bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    [[nodiscard]] bool handles(EventTriggerType type) const override;

protected:
    void pointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    friend void registerUiComponents(Registry& registry);
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace bayline::ui
