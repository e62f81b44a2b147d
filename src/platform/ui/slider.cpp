/*
 * Keeps a number within a range and converts it to and from positions on the screen. Presses and
 * drags go through setFromPointer() to setValue(), which stores and draws by way of
 * setValueWithoutNotify() and then fires the event. updateVisuals() moves the fill and handle by
 * writing their anchors alone.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"

namespace bayline::ui {

float Slider::clampValue(float v) const {
    // std::clamp needs its low bound first, so limits given in reverse are sorted.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    const float clamped = clampValue(v);
    // Compares after clamping: setValue(5) on a 0..1 slider already at 1 fires nothing.
    if (clamped == value_) return;
    setValueWithoutNotify(clamped);
    onValueChanged.invoke(Value(value_));
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // The signs cancel for a reversed range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::onEnable() { setValueWithoutNotify(value_); }

void Slider::updateVisuals() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // At n = 0.25 a reversed fill spans 0.75 to 1. The other axis keeps its full 0 to 1 span.
        if (reversed) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // Equal anchors span nothing along the axis, so the handle keeps its sizeDelta length
        // there.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::setFromPointer(glm::vec2 screenPosition) {
    const GameObject* area = &gameObject();
    // Anchors are fractions of the parent's rectangle, so measuring the press in that same
    // rectangle brings the handle to the pointer.
    if (handleRect && handleRect->gameObject().parent()) area = handleRect->gameObject().parent();
    else if (fillRect && fillRect->gameObject().parent()) area = fillRect->gameObject().parent();
    const RectLayout layout = layoutOf(*area);
    const auto local = toLocal(layout, screenPosition);
    if (!local) return;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float extent = layout.localRect.size()[axis];
    if (extent <= 0.0f) return;
    // Local space starts at the pivot, so the minimum is subtracted: in a 200 wide area with a
    // centred pivot, 50 gives (50 + 100) / 200 = 0.75.
    float n = std::clamp(((*local)[axis] - layout.localRect.min()[axis]) / extent, 0.0f, 1.0f);
    if (reversed) n = 1.0f - n;
    setValue(minValue + (maxValue - minValue) * n);
}

bool Slider::handles(EventTriggerType type) const { return type == EventTriggerType::Drag || Selectable::handles(type); }

void Slider::pointerEvent(EventTriggerType type, const PointerEventData& data) {
    // The base class forwards events even when the control is not interactable, so the check is
    // repeated here; it also stops a drag already under way.
    if (!isInteractable()) return;
    if (type == EventTriggerType::PointerDown || type == EventTriggerType::Drag) setFromPointer(data.position);
}

}  // namespace bayline::ui
