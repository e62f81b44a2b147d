#pragma once
// Slider: a value between minValue and maxValue, set by pressing and dragging along it.
//
// Value events: setValue() clamps to the range (and rounds with wholeNumbers), then fires
// onValueChanged with the new float when the stored value changes, from a pointer or
// from code alike. Loading a scene sets the stored value without an event (it is clamped
// without an event when the slider is enabled); setValueWithoutNotify() does the same
// from code. The console's `call PATH Slider.setValue 0.5` acts as code does.
//
// Drawing: the fill rectangle's anchors span the part up to the value and the handle's
// anchors sit at the value, along the direction. A press maps to a value along the
// handle's parent rectangle (else the fill's parent, else the slider's own).
#include "platform/core/event_list.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/selectable.hpp"

namespace bayline::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList onValueChanged;   // called with the new value (float)

    [[nodiscard]] float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0..1 across the range; 0 when the range is empty.
    [[nodiscard]] float normalizedValue() const;

    void onEnable() override;
    [[nodiscard]] bool handles(EventTriggerType type) const override;
    [[nodiscard]] bool usesDragThreshold() const override { return false; }

protected:
    void pointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    friend void registerUiComponents(Registry& registry);
    [[nodiscard]] float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(glm::vec2 screenPosition);
    float value_ = 0.0f;
};

}  // namespace bayline::ui

namespace bayline {
template <>
struct EnumNames<ui::SliderDirection> {
    static constexpr std::array<std::pair<ui::SliderDirection, const char*>, 4> entries{{
        {ui::SliderDirection::LeftToRight, "LeftToRight"},
        {ui::SliderDirection::RightToLeft, "RightToLeft"},
        {ui::SliderDirection::BottomToTop, "BottomToTop"},
        {ui::SliderDirection::TopToBottom, "TopToBottom"},
    }};
};
}  // namespace bayline
