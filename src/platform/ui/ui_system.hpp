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
#include <functional>
#include <map>
#include <string_view>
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

// The console and tools give pointer positions in units of this reference canvas (origin
// bottom left, y up), scaled to the screen as a default Canvas is: on a 1280x720 screen
// they are pixels; on a wider screen x runs past 1280.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct UiSettings {
    glm::vec2 screenSize{1280.0f, 720.0f};
    float dragThresholdPx = 10.0f;   // screen pixels a pointer moves before drags begin
};

class UiSystem final : public Service {
public:
    explicit UiSystem(Runtime& runtime, const UiSettings& settings = {});

    // Routes this frame's pointer events from the runtime's input::Input service.
    void uiEvents(Runtime& runtime) override;
    // Pushes every control's tint (pressed, disabled) to its target graphic and ends the
    // last GUI pass, before drawing.
    void afterUpdate(Runtime& runtime) override;

    // --- the screen
    // The window's drawable size in pixels; canvases lay out against it at once. Sizes
    // below one pixel (a minimised window) are ignored.
    void setScreenSize(glm::vec2 pixels);
    // Or: read the size from elsewhere (the render service's resolution) whenever it is
    // needed, so a resolution change shows in the same frame.
    void setScreenSizeSource(std::function<glm::vec2()> source) { screenSource_ = std::move(source); }
    [[nodiscard]] glm::vec2 screenSize() const;
    // Goes up by one each time the screen size changes. Something that caches screen
    // positions (a steering wheel's centre) compares it with the value it last saw.
    [[nodiscard]] long screenGeneration() const;
    // Reference canvas units <-> screen pixels (both origin bottom left).
    [[nodiscard]] glm::vec2 referenceToScreen(glm::vec2 referencePoint) const;
    [[nodiscard]] glm::vec2 screenToReference(glm::vec2 screenPoint) const;

    // --- scripted pointers (console, tests); routed in the next frame's UI phase
    // A touch at reference canvas units (`pointer down|drag|up X Y [ID]`; drag is Move).
    // For screen pixels write to input::Input::queuePointer directly.
    Result<void> queuePointer(input::PointerPhase phase, glm::vec2 referencePoint, int pointerId = 0);
    // A tap (press and release) at the centre of the object's rectangle, routed through hit
    // testing next frame as a player's tap would be: a covered, inactive or non-interactable
    // button does not fire. Fails, naming what is missing, for an unknown path, an object
    // without a RectTransform or under no canvas, or a runtime without input. The tap uses
    // pointer 0, which also stands for the mouse; pick another id while finger 0 is held.
    Result<void> click(std::string_view path, int pointerId = 0);
    Result<void> clickCentre(const GameObject& object, int pointerId = 0);

    // --- hit testing and drawing order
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
    void refreshScreen() const;

    Runtime& runtime_;
    UiSettings settings_;
    std::function<glm::vec2()> screenSource_;
    // Mutable: a size read from the source is noticed on any query.
    mutable glm::vec2 screenSize_;
    mutable long screenGeneration_ = 0;
    ImmediateGui gui_;
    std::map<int, PointerState> pointers_;
    const PointerEventData* current_ = nullptr;
};

}  // namespace bayline::ui
