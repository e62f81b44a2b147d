/*
 * Turns drags around an on-screen wheel into wheelAngle by adding up changes of the pointer's
 * angle about the wheel's centre. A press stores the starting angle, each drag adds the difference
 * since the last event, and a release applies one final drag. While the wheel is not held, update
 * unwinds the angle towards zero; it also turns the picture. The centre is cached in screen pixels
 * and refreshed when the UI's screen generation changes.
 */
#include "vehicle/steering_wheel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::vehicle {
namespace {

// The engine's float tolerance for "approximately equal" around zero.
bool approximatelyZero(float value) { return std::abs(value) < 8.0f * std::numeric_limits<float>::denorm_min(); }

}  // namespace

void SteeringWheel::onStart() {
    // Must precede UpdateRect, which takes the centre from rectT.
    if (UI_Element) rectT.reset(UI_Element->gameObject().getComponent<ui::RectTransform>());
    InitEventsSystem();
    UpdateRect();
}

void SteeringWheel::InitEventsSystem() {
    if (!UI_Element) return;
    GameObject& target = UI_Element->gameObject();
    auto* trigger = target.getComponent<ui::EventTrigger>();
    if (!trigger) trigger = static_cast<ui::EventTrigger*>(&target.attach(std::make_unique<ui::EventTrigger>(), "EventTrigger"));
    // Handles, not `this`: the trigger may sit on another object and outlive this wheel.
    const Ref<SteeringWheel> self(this);
    trigger->addListener(ui::EventTriggerType::PointerDown, [self](const ui::PointerEventData& e) {
        if (SteeringWheel* wheel = self.get()) wheel->PressEvent(e);
    });
    trigger->addListener(ui::EventTriggerType::Drag, [self](const ui::PointerEventData& e) {
        if (SteeringWheel* wheel = self.get()) wheel->DragEvent(e);
    });
    trigger->addListener(ui::EventTriggerType::PointerUp, [self](const ui::PointerEventData& e) {
        if (SteeringWheel* wheel = self.get()) wheel->ReleaseEvent(e);
    });
}

void SteeringWheel::UpdateRect() {
    // Recorded even without a rectT, so followScreenSize does not call again until the next
    // change.
    if (const auto* ui = runtime().service<ui::UiSystem>()) screenGeneration_ = ui->screenGeneration();
    if (!rectT) return;
    // Corners: 0 bottom left, 2 top right, in screen pixels (a screen-space canvas needs no camera).
    const auto corners = rectT->worldCorners();
    const float x = corners[0].x;
    const float y = corners[2].y;
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    // With left 100, top 300 and a size of 200 by 200 the centre is (200, 200).
    centerPoint = {x + width / 2.0f, y - height / 2.0f};
}

void SteeringWheel::followScreenSize() {
    const auto* ui = runtime().service<ui::UiSystem>();
    if (ui && ui->screenGeneration() != screenGeneration_) UpdateRect();
}

float SteeringWheel::pointerAngle(glm::vec2 screenPoint) const {
    const glm::vec2 offset = screenPoint - centerPoint;
    const float length = glm::length(offset);
    if (length < 1e-15f) return 0.0f;
    // Angle from straight up, 0 to 180 without a sign: points due right and due left both give 90,
    // and DragEvent tells the sides apart. The clamp keeps rounding from pushing the ratio past 1,
    // where acos yields NaN.
    return glm::degrees(std::acos(std::clamp(offset.y / length, -1.0f, 1.0f)));
}

void SteeringWheel::PressEvent(const ui::PointerEventData& event) {
    followScreenSize();
    wheelBeingHeld = true;
    // Only the reference is stored, so the wheel does not jump to the finger.
    wheelPrevAngle = pointerAngle(event.position);
}

void SteeringWheel::DragEvent(const ui::PointerEventData& event) {
    followScreenSize();
    const glm::vec2 p = event.position;
    const float angle = pointerAngle(p);
    if (glm::distance(p, centerPoint) > kDeadZonePx) {
        const float change = angle - wheelPrevAngle;
        // Right of the centre, going from 30 to 50 is clockwise and adds 20; on the left the same
        // change is anticlockwise and subtracts 20.
        wheelAngle += p.x > centerPoint.x ? change : -change;
    }
    // Turning past the limit is not stored up, so dragging back moves the wheel at once.
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated inside the dead zone too, or leaving it would add the whole skipped change in one
    // step.
    wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(const ui::PointerEventData& event) {
    DragEvent(event);
    wheelBeingHeld = false;
}

void SteeringWheel::update() {
    followScreenSize();
    if (!wheelBeingHeld && !approximatelyZero(wheelAngle)) {
        const float step = wheelReleasedSpeed * runtime().time().deltaTime;
        // Stops at zero instead of swinging past it: with a step of 5, an angle of 30 becomes 25
        // and an angle of 3 becomes 0.
        if (std::abs(step) > std::abs(wheelAngle)) wheelAngle = 0.0f;
        else if (wheelAngle > 0.0f) wheelAngle -= step;
        else wheelAngle += step;
    }
    // A positive angle turns the picture clockwise.
    if (rectT) rectT->transform().localRotation = quatFromEuler({0.0f, 0.0f, -wheelAngle});
}

}  // namespace bayline::vehicle
