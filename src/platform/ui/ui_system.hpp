#pragma once
// The UI service: knows the screen size, routes pointer events to UI elements in the UI
// phase of the frame (before per-frame callbacks), keeps control tints current and holds
// the immediate-mode labels.
//
// Routing, for each pointer event of the frame in the order it was written:
//  - Hit testing finds the topmost graphic with raycastTarget under the point: canvases
//    by sortingOrder, then hierarchy order; within a canvas later siblings and children
//    over earlier ones. Inactive objects, disabled graphics and disabled canvases take
//    nothing; a covered element gets nothing, since only the topmost graphic counts.
//  - From the hit object up through its parents, the first object with a handler for the
//    event takes it (a label inside a button passes its press to the button).
//  - A press goes to the down handler (else the click handler) under the pointer; the
//    release goes to that same object, and a click follows when the click handler under
//    the release point is that object too.
//  - Drags go to the drag handler found at the press, wherever the pointer moves, once
//    it has moved dragThresholdPx (sliders at once). A drag taken by another object than
//    the pressed one ends the press without a click.
//  - Enter/exit follow the hovered object and its parents: a finger enters at its press
//    and exits at its release; the mouse enters and exits as it moves.
//  - Every pointer id keeps its own press, drag and hover, so one thumb can steer while
//    another holds a pedal.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"
#include "platform/core/result.hpp"
#include "platform/core/service.hpp"
#include "platform/input/pointer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/immediate_gui.hpp"
#include "platform/ui/pointer_event.hpp"

namespace bayline {
class GameObject;
}

namespace bayline::ui {

// The console and tools give pointer positions in pixels of this reference canvas
// (origin bottom left, y up); they scale to the screen like canvases do.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct UiSettings {
    glm::vec2 screenSize{1280.0f, 720.0f};
    float dragThresholdPx = 10.0f;   // screen pixels a pointer moves before drags begin
};

class UiSystem final : public Service {
public:
    explicit UiSystem(Runtime& runtime, const UiSettings& settings = {});

    void beginFrame(Runtime& runtime) override;
    // Routes this frame's pointer events from the runtime's input::Input service.
    void uiEvents(Runtime& runtime) override;
    // Pushes every control's tint (pressed, disabled) to its target graphic before drawing.
    void afterUpdate(Runtime& runtime) override;

    // The screen (window) in pixels; canvases lay out against it at once.
    void setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
    [[nodiscard]] glm::vec2 screenSize() const { return screenSize_; }
    // Reference canvas pixels -> screen pixels (both origin bottom left).
    [[nodiscard]] glm::vec2 referenceToScreen(glm::vec2 referencePoint) const;

    // For the console's `pointer down|drag|up X Y [ID]`: a touch at reference pixels, handed
    // to the input service and routed in the next frame's UI phase (drag is Move).
    Result<void> queuePointer(input::PointerPhase phase, glm::vec2 referencePoint, int pointerId = 0);
    // For the console's `click PATH`: a press and a release at the centre of the object's
    // rectangle, routed through hit testing next frame as a player's tap would be, so a
    // covered, inactive or non-interactable button does not fire. Fails (naming what is
    // missing) for an object without a RectTransform, under no canvas, or without input.
    Result<void> clickCentre(const GameObject& object, int pointerId = 0);

    // The object of the topmost raycast target at a screen point, or nullptr.
    [[nodiscard]] GameObject* raycast(glm::vec2 screenPoint) const;
    // Every visible graphic, back to front, as the renderer draws them.
    [[nodiscard]] std::vector<Graphic*> graphicsInDrawOrder() const;
    // The pointer whose event is being delivered; nullptr outside delivery.
    [[nodiscard]] const PointerEventData* currentPointer() const { return current_; }

    [[nodiscard]] ImmediateGui& gui() { return gui_; }
    [[nodiscard]] const ImmediateGui& gui() const { return gui_; }

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        std::vector<Ref<GameObject>> hovered;   // the hovered object, then its parents
    };

    void route(const input::PointerEvent& event);
    void release(PointerState& state, GameObject* hit, bool allowClick);
    void updateHover(PointerState& state, GameObject* hit);
    void deliver(GameObject* target, EventTriggerType type, const PointerEventData& data);
    [[nodiscard]] bool dragsAtOnce(const GameObject& target) const;

    Runtime& runtime_;
    UiSettings settings_;
    glm::vec2 screenSize_;
    ImmediateGui gui_;
    std::map<int, PointerState> pointers_;
    const PointerEventData* current_ = nullptr;
};

}  // namespace bayline::ui
