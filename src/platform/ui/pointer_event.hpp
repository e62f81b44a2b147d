#pragma once
// What a UI element learns about a pointer, and the interface of elements that take
// pointer events (controls and event triggers).
#include <array>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"
#include "platform/input/pointer.hpp"

namespace bayline {
class GameObject;
}

namespace bayline::ui {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

struct PointerEventData {
    int pointerId = 0;
    input::PointerSource source = input::PointerSource::Touch;
    glm::vec2 position{0.0f};        // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};           // since this pointer's previous event
    glm::vec2 pressPosition{0.0f};   // where it went down
    Ref<GameObject> pointerCurrentRaycast;   // topmost raycast target under it (may be empty)
    Ref<GameObject> pointerPress;            // the object that took its press
    Ref<GameObject> pointerDrag;             // the object its drags go to
    bool dragging = false;
    bool eligibleForClick = false;
};

// Routing looks for the nearest object, from the hit graphic's object up through its
// parents, that carries an active handler for the event; every handler on that object
// receives it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    [[nodiscard]] virtual bool handles(EventTriggerType type) const = 0;
    // False lets drags through at once instead of after the drag threshold (sliders).
    [[nodiscard]] virtual bool usesDragThreshold() const { return true; }
    virtual void onPointerEvent(EventTriggerType type, const PointerEventData& data) = 0;
};

}  // namespace bayline::ui

namespace bayline {
template <>
struct EnumNames<ui::EventTriggerType> {
    static constexpr std::array<std::pair<ui::EventTriggerType, const char*>, 6> entries{{
        {ui::EventTriggerType::PointerEnter, "PointerEnter"},
        {ui::EventTriggerType::PointerExit, "PointerExit"},
        {ui::EventTriggerType::PointerDown, "PointerDown"},
        {ui::EventTriggerType::PointerUp, "PointerUp"},
        {ui::EventTriggerType::PointerClick, "PointerClick"},
        {ui::EventTriggerType::Drag, "Drag"},
    }};
};
}  // namespace bayline
