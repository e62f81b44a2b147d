/*
 * Keeps a chosen index within the options and builds the popup that changes it. Code and popup
 * clicks both go through setValue(), which clamps, stores, refreshes the caption and then
 * notifies. show() creates the blocker and list under the outermost canvas, and list_ doubles as
 * the open flag until hide() clears it. The popup's click handlers reach back through a Ref to the
 * dropdown, since those objects are not its children.
 */
#include "platform/ui/dropdown.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace bayline::ui {
namespace {

constexpr Color kListColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kChosenItemColor{0.85f, 0.85f, 0.85f, 1.0f};
constexpr float kItemTextMargin = 10.0f;   // canvas units each side of an option's text

// Goes on to the top of the hierarchy instead of stopping at the first hit, so the outermost
// canvas wins; null when there is none.
GameObject* rootCanvasObject(GameObject& from) {
    GameObject* found = nullptr;
    for (GameObject* o = &from; o; o = o->parent())
        if (o->getComponent<Canvas>()) found = o;
    return found;
}

RectTransform& addRect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                       glm::vec2 sizeDelta) {
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = sizeDelta;
    return rt;
}

}  // namespace

int Dropdown::clampValue(int v) const {
    // Without this, the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int v) {
    const int clamped = clampValue(v);
    // Compares after clamping: with three options and value 2, setValue(9) also gives 2 and fires
    // nothing.
    if (clamped == value_) return;
    setValueWithoutNotify(clamped);
    // Runs last, so listeners already see the new value and caption.
    onValueChanged.invoke(Value(value_));
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = clampValue(v);
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    const auto at = static_cast<std::size_t>(value_);
    // The index can lie past the end when options is empty or was shortened after the value was
    // set; the caption then goes blank.
    caption->text = at < options.size() ? options[at] : std::string();
}

// A value from the scene file beyond the options is held at the last one, silently.
void Dropdown::onEnable() { setValueWithoutNotify(value_); }

void Dropdown::start() { setValueWithoutNotify(value_); }

void Dropdown::onDisable() {
    // The list and blocker hang under the canvas, so disabling this control's object would not
    // take them along.
    hide();
    Selectable::onDisable();
}

bool Dropdown::handles(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::handles(type);
}

void Dropdown::pointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && isInteractable()) show();
}

void Dropdown::show() {
    if (isExpanded() || options.empty() || !isActiveAndEnabled()) return;
    GameObject* canvasObject = rootCanvasObject(gameObject());
    const RectTransform* own = getComponent<RectTransform>();
    if (!canvasObject || !own) return;
    const Canvas* canvas = canvasObject->getComponent<Canvas>();
    const Rect at = own->canvasRect();
    // Each option is as tall as the control itself.
    const float itemHeight = at.height;
    const float listHeight = itemHeight * static_cast<float>(options.size());
    Runtime& rt = runtime();
    // Captured by the click handlers in place of a raw pointer, so a click after the dropdown is
    // gone finds null and does nothing.
    Ref<Dropdown> self(this);

    // The blocker first, so the list lies over it.
    GameObject& blocker = rt.createObject("Blocker", canvasObject);
    addRect(blocker, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
    blocker.addComponent<Image>().color = Color::clear();
    blocker.addComponent<Button>().onClick.listeners.push_back([self](const Value&) {
        if (Dropdown* d = self.get()) d->hide();
    });

    GameObject& list = rt.createObject("Dropdown List", canvasObject);
    // Y grows upwards. A control at y 100, 40 high, with three options needs 120 units: below
    // would end at -20, above at 260, so on a 720-unit canvas it opens above. When neither side
    // fits, it opens below.
    const bool roomBelow = at.y - listHeight >= 0.0f || at.y + at.height + listHeight > canvas->size().y;
    addRect(list, glm::vec2(0.0f), glm::vec2(0.0f), roomBelow ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f),
            roomBelow ? glm::vec2(at.x, at.y) : glm::vec2(at.x, at.y + at.height), glm::vec2(at.width, listHeight));
    // The list wears the control's own colour where it has one (its text is the caption's),
    // the chosen option a shade lighter; a control without an image gets the plain list.
    const Image* face = getComponent<Image>();
    const Color listColor = face ? Color{face->color.r, face->color.g, face->color.b, 1.0f} : kListColor;
    // Moves each channel a fifth of the way to white: 0.5 becomes 0.6, and 1 stays 1.
    const Color chosenColor = face ? Color{0.8f * listColor.r + 0.2f, 0.8f * listColor.g + 0.2f, 0.8f * listColor.b + 0.2f, 1.0f}
                                   : kChosenItemColor;
    list.addComponent<Image>().color = listColor;

    const Text* caption = captionText.get();
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = rt.createObject("Item " + std::to_string(i), &list);
        // Stretched across the list's width and hung from its top edge; with 40-unit items, item 2
        // sits at -80.
        addRect(item, glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(0.5f, 1.0f),
                glm::vec2(0.0f, -itemHeight * static_cast<float>(i)), glm::vec2(0.0f, itemHeight));
        item.addComponent<Image>().color = static_cast<int>(i) == value_ ? chosenColor : listColor;
        const int choice = static_cast<int>(i);
        item.addComponent<Button>().onClick.listeners.push_back([self, choice](const Value&) {
            if (Dropdown* d = self.get()) {
                d->setValue(choice);
                // Needed even when the current option is picked, where setValue() returns early.
                d->hide();
            }
        });
        GameObject& label = rt.createObject("Item Label", &item);
        // The anchors span the item, so a size delta of -20 leaves 10 units free on each side.
        addRect(label, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(-2.0f * kItemTextMargin, 0.0f));
        auto& text = label.addComponent<Text>();
        text.text = options[i];
        text.alignment = TextAnchor::MiddleLeft;
        text.raycastTarget = false;   // the item's image takes the click
        if (caption) {
            text.color = caption->color;
            text.fontSize = caption->fontSize;
            text.font = caption->font;
        }
    }
    list_.reset(&list);
    blocker_.reset(&blocker);
}

void Dropdown::hide() {
    // Hidden at once so later pointer events of this frame pass; gone at the frame's end.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->get()) {
            o->setActive(false);
            runtime().destroy(*o);
        }
        // Makes isExpanded() false right away, so show() can open a new list before the old
        // objects are gone.
        part->reset();
    }
}

}  // namespace bayline::ui
