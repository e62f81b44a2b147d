/*
 * Tracks which pointers went down on a control and which are over it, and derives its tint from
 * both. onPointerEvent() updates the lists, pushes the tint and only then calls pointerEvent(), so
 * a derived control reacts with the pressed state already current.
 */
#include "platform/ui/selectable.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace bayline::ui {
namespace {
void addId(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
void removeId(std::vector<int>& ids, int id) { std::erase(ids, id); }
}  // namespace

void Selectable::awake() {
    if (!targetGraphic) targetGraphic.reset(getComponent<Graphic>());
    refreshTint();
}

void Selectable::onDisable() {
    // Without this, a pointer released while the control is disabled could leave its id behind and
    // show the control pressed later.
    pressing_.clear();
    inside_.clear();
    refreshTint();
}

bool Selectable::isPressed() const {
    // The same id must be in both lists: pointer 1 held down outside while pointer 2 hovers is no
    // press.
    return std::any_of(pressing_.begin(), pressing_.end(),
                       [this](int id) { return std::find(inside_.begin(), inside_.end(), id) != inside_.end(); });
}

Color Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::refreshTint() {
    if (Graphic* g = targetGraphic.get()) g->setTint(currentTint());
}

bool Selectable::handles(EventTriggerType type) const {
    return type == EventTriggerType::PointerEnter || type == EventTriggerType::PointerExit ||
           type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp;
}

void Selectable::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    switch (type) {
        case EventTriggerType::PointerEnter: addId(inside_, data.pointerId); break;
        case EventTriggerType::PointerExit: removeId(inside_, data.pointerId); break;
        case EventTriggerType::PointerDown:
            // Only the press is gated. Releases and exits still count, so a control made
            // non-interactable mid-press does not keep old ids.
            if (isInteractable()) addId(pressing_, data.pointerId);
            break;
        case EventTriggerType::PointerUp: removeId(pressing_, data.pointerId); break;
        default: break;
    }
    refreshTint();
    pointerEvent(type, data);
}

}  // namespace bayline::ui
