#pragma once
// SteeringWheel: the on-screen wheel. The player presses on it, turns it by dragging
// around its centre and lets go; it then springs back to straight ahead at a fixed angular
// speed of scaled time (so it stays put while the game is paused).
//
// Angles are degrees, positive clockwise (right). The pointer angle is the unsigned angle
// (0..180) between screen-up and the pointer seen from the wheel's centre; a drag turns
// the wheel by the change of that angle, added on the right half of the wheel and
// subtracted on the left, so a clockwise drag turns it clockwise on both halves. Within
// kDeadZonePx of the centre the wheel does not turn.
//
// The centre is in screen pixels, taken from the wheel's rectangle at start and again
// whenever the screen size changes (a resized window or a turned phone).
#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Graphic;
class RectTransform;
struct PointerEventData;
}  // namespace bayline::ui

namespace bayline::vehicle {

class SteeringWheel final : public Component {
public:
    Ref<ui::Graphic> UI_Element;        // the wheel picture: takes the pointer and is rotated
    Ref<ui::RectTransform> rectT;       // its rectangle, taken at start
    glm::vec2 centerPoint{0.0f};        // screen pixels
    float maximumSteeringAngle = 200.0f;
    float wheelReleasedSpeed = 200.0f;  // degrees per second after release
    float wheelAngle = 0.0f;
    float wheelPrevAngle = 0.0f;        // pointer angle at the last press or drag
    bool wheelBeingHeld = false;

    void start() override { onStart(); }
    void update() override;
    // Hidden under a finger, it will never hear that finger lift: it counts as let go.
    void onDisable() override { wheelBeingHeld = false; }

    // -1..1, positive steers right.
    [[nodiscard]] float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    [[nodiscard]] float GetAngle() const { return wheelAngle; }

    void onStart();
    // Hooks pointer down, drag and up of UI_Element's event trigger (added when missing).
    void InitEventsSystem();
    // The centre from the rectangle's screen corners.
    void UpdateRect();
    void PressEvent(const ui::PointerEventData& event);
    void DragEvent(const ui::PointerEventData& event);
    void ReleaseEvent(const ui::PointerEventData& event);

    static constexpr float kDeadZonePx = 20.0f;

private:
    [[nodiscard]] float pointerAngle(glm::vec2 screenPoint) const;
    void followScreenSize();

    long screenGeneration_ = -1;   // of the screen size the centre was taken at
};

}  // namespace bayline::vehicle
