#pragma once
// Selectable: the base of controls a player presses (Button, Toggle, Slider, Dropdown).
//
// A control is pressed while a pointer that went down on it stays down and over it; its
// target graphic is tinted by that state: disabledColor when not interactable, else
// pressedColor while pressed, else normalColor. A control that is not interactable still
// covers what lies under it but reacts to nothing.
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_event.hpp"

namespace bayline::ui {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;   // defaults to the graphic on the control's own object
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    void awake() override;
    void onDisable() override;

    [[nodiscard]] bool isPressed() const;
    [[nodiscard]] Color currentTint() const;
    // Pushes currentTint() to the target graphic (the UiSystem does so every frame).
    void refreshTint();

    [[nodiscard]] bool handles(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) final;

protected:
    // The control's own reaction, after the pressed state was updated.
    virtual void pointerEvent(EventTriggerType /*type*/, const PointerEventData& /*data*/) {}
    [[nodiscard]] bool isInteractable() const { return interactable && isActiveAndEnabled(); }

private:
    std::vector<int> pressing_;   // pointer ids that went down on this control
    std::vector<int> inside_;     // pointer ids over it
};

}  // namespace bayline::ui
