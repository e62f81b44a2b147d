/*
 * Turns the pointer events waiting on the input service into enter, exit, down, up, click and drag
 * calls on components. uiEvents() gives each event to route(), which finds the object hit with
 * raycast(), updates the PointerState kept for that pointer id and lets deliver() call the
 * handlers. raycast() walks the list from graphicsInDrawOrder() backwards, so whatever is drawn
 * last is hit first. Scripted taps are only queued on the input service and so take the same path
 * as real ones. The screen size, set directly or pulled from a source, scales reference points and
 * raises a generation count at each change.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace bayline::ui {
namespace {

// Null when the component is inactive or disabled, is no PointerHandler, or does not handle this
// type. The search for a target and the delivery both ask here, so they agree on who counts.
PointerHandler* handlerFor(Component& c, EventTriggerType type) {
    if (!c.isActiveAndEnabled()) return nullptr;
    auto* h = dynamic_cast<PointerHandler*>(&c);
    return h && h->handles(type) ? h : nullptr;
}

bool hasHandler(const GameObject& o, EventTriggerType type) {
    return std::any_of(o.components().begin(), o.components().end(),
                       [type](const auto& c) { return handlerFor(*c, type) != nullptr; });
}

// The hit object or its nearest parent that handles the event.
GameObject* findHandler(GameObject* hit, EventTriggerType type) {
    for (GameObject* o = hit; o; o = o->parent())
        if (hasHandler(*o, type)) return o;
    return nullptr;
}

// Adds an object's own graphics before those of its children, so a later entry lies over an
// earlier one. An inactive object or a disabled canvas cuts off its whole subtree.
void collectGraphics(GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (const auto& child : o.children()) collectGraphics(*child, out);
}

// Stops at the first canvas on each branch, so the sortingOrder of a nested canvas plays no part
// in the sort. A disabled canvas ends the search too, and collectGraphics() then adds nothing for
// it or for canvases nested in it.
void findRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Canvas* c = o.getComponent<Canvas>()) {
        out.push_back(c);   // nested canvases belong to this one
        return;
    }
    for (const auto& child : o.children()) findRootCanvases(*child, out);
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime, const UiSettings& settings)
    : runtime_(runtime), settings_(settings), screenSize_(settings.screenSize) {}

void UiSystem::uiEvents(Runtime& runtime) {
    const auto* input = runtime.service<input::Input>();
    if (!input) return;
    // The frame's list stays untouched until the next poll: events sources write now wait.
    for (const input::PointerEvent& e : input->pointerEvents()) route(e);
}

void UiSystem::afterUpdate(Runtime& runtime) {
    for (Selectable* s : runtime.findObjectsOfType<Selectable>()) s->refreshTint();
    gui_.beginPass();
}

void UiSystem::setScreenSize(glm::vec2 pixels) {
    // An unchanged size returns early, so the generation moves only on a real change and caches
    // are not rebuilt for nothing.
    if (pixels.x < 1.0f || pixels.y < 1.0f || pixels == screenSize_) return;
    screenSize_ = pixels;
    ++screenGeneration_;
}

// Runs on each query of the size or the generation. Once a source is set, a size given by
// setScreenSize() lasts only until the source reports a different valid one.
void UiSystem::refreshScreen() const {
    if (!screenSource_) return;
    const glm::vec2 pixels = screenSource_();
    if (pixels.x < 1.0f || pixels.y < 1.0f || pixels == screenSize_) return;
    screenSize_ = pixels;
    ++screenGeneration_;
}

glm::vec2 UiSystem::screenSize() const {
    refreshScreen();
    return screenSize_;
}

long UiSystem::screenGeneration() const {
    // Refreshed first, or a caller comparing generations could miss a change that the source
    // already reports.
    refreshScreen();
    return screenGeneration_;
}

glm::vec2 UiSystem::referenceToScreen(glm::vec2 referencePoint) const {
    return referencePoint * canvasScale(screenSize(), {kReferenceWidth, kReferenceHeight}, 1.0f);
}

// Divides by the factor that referenceToScreen() multiplies by, so the two undo each other while
// the screen size stays the same.
glm::vec2 UiSystem::screenToReference(glm::vec2 screenPoint) const {
    return screenPoint / canvasScale(screenSize(), {kReferenceWidth, kReferenceHeight}, 1.0f);
}

Result<void> UiSystem::queuePointer(input::PointerPhase phase, glm::vec2 referencePoint, int pointerId) {
    auto* input = runtime_.service<input::Input>();
    if (!input) return Error{"no input service to take pointer events"};
    if (pointerId < 0) return Error{fmt::format("pointer id {}: ids are 0, 1, 2, ...", pointerId)};
    input->queuePointer(input::PointerEvent{phase, pointerId, referenceToScreen(referencePoint), input::PointerSource::Touch});
    return {};
}

Result<void> UiSystem::click(std::string_view path, int pointerId) {
    GameObject* object = runtime_.findPath(path);
    if (!object) return Error{fmt::format("no object \"{}\"", path)};
    return clickCentre(*object, pointerId);
}

// All checks come before the first event is queued, so a failed call never leaves a press without
// its release.
Result<void> UiSystem::clickCentre(const GameObject& object, int pointerId) {
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return Error{fmt::format("\"{}\" has no RectTransform", object.path())};
    if (!rt->layout().canvas) return Error{fmt::format("\"{}\" is under no Canvas", object.path())};
    auto* input = runtime_.service<input::Input>();
    if (!input) return Error{"no input service to take pointer events"};
    if (pointerId < 0) return Error{fmt::format("pointer id {}: ids are 0, 1, 2, ...", pointerId)};
    // Worked out once, at the call: both events carry this point even if the element moves before
    // they are routed.
    const glm::vec2 centre = rt->screenCentre();
    input->queuePointer(input::PointerEvent{input::PointerPhase::Down, pointerId, centre, input::PointerSource::Touch});
    input->queuePointer(input::PointerEvent{input::PointerPhase::Up, pointerId, centre, input::PointerSource::Touch});
    return {};
}

std::vector<Graphic*> UiSystem::graphicsInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (GameObject* root : runtime_.roots()) findRootCanvases(*root, canvases);
    // Stable, so canvases of equal sortingOrder keep the hierarchy order they were found in.
    // Canvases A, B, C with orders 1, 0, 1 come out as B, A, C, and C is hit first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) collectGraphics(c->gameObject(), out);
    return out;
}

GameObject* UiSystem::raycast(glm::vec2 screenPoint) const {
    const std::vector<Graphic*> graphics = graphicsInDrawOrder();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        // A graphic with raycastTarget off is passed over, so the point falls through to what is
        // drawn beneath it.
        if (g->raycastTarget && contains(layoutOf(g->gameObject()), screenPoint)) return &g->gameObject();
    }
    return nullptr;
}

void UiSystem::deliver(GameObject* target, EventTriggerType type, const PointerEventData& data) {
    if (!target) return;
    // Handlers may add or destroy components: work from handles taken beforehand.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components()) components.emplace_back(c.get());
    // The previous event is put back at the end rather than cleared, so a delivery nested in a
    // handler would leave currentPointer() right for the outer one.
    const PointerEventData* outer = current_;
    current_ = &data;
    // Each handle is resolved and checked again at its turn, so a component that an earlier
    // handler destroyed or disabled is skipped. Components added meanwhile are not in the list and
    // miss this event.
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.get())
            if (PointerHandler* h = handlerFor(*c, type)) h->onPointerEvent(type, data);
    current_ = outer;
}

// One drag handler without a threshold is enough: the drag then starts at once for the whole
// object, its other drag handlers included.
bool UiSystem::dragsAtOnce(const GameObject& target) const {
    return std::any_of(target.components().begin(), target.components().end(), [](const auto& c) {
        const PointerHandler* h = handlerFor(*c, EventTriggerType::Drag);
        return h && !h->usesDragThreshold();
    });
}

// Compares the old chain of hovered objects with the new one and tells only those that differ.
// Moving from button A to button B in one panel sends an exit to A and an enter to B, and nothing
// to the panel, which is in both chains. A null hit makes the new chain empty, so everything
// hovered gets its exit.
void UiSystem::updateHover(PointerState& state, GameObject* hit) {
    std::vector<Ref<GameObject>> now;
    for (GameObject* o = hit; o; o = o->parent()) now.emplace_back(o);
    auto among = [](const std::vector<Ref<GameObject>>& list, GameObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    const std::vector<Ref<GameObject>> before = std::move(state.hovered);
    state.hovered = now;
    // Deepest first, as the pointer leaves the innermost element first.
    for (const Ref<GameObject>& r : before)
        if (GameObject* o = r.get(); o && !among(now, o)) deliver(o, EventTriggerType::PointerExit, state.data);
    for (const Ref<GameObject>& r : now)
        if (GameObject* o = r.get(); o && !among(before, o)) deliver(o, EventTriggerType::PointerEnter, state.data);
}

// Ends a press: up first, then perhaps the click. The click needs the press to be still eligible
// and the nearest click handler at the release point to be the pressed object.
void UiSystem::release(PointerState& state, GameObject* hit, bool allowClick) {
    PointerEventData& d = state.data;
    GameObject* pressed = d.pointerPress.get();
    if (pressed) deliver(pressed, EventTriggerType::PointerUp, d);
    if (allowClick && pressed && d.eligibleForClick && pressed == findHandler(hit, EventTriggerType::PointerClick))
        deliver(pressed, EventTriggerType::PointerClick, d);
    // Cleared after both deliveries, so the up and click handlers can still read the press from
    // the event data.
    d.pointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    d.eligibleForClick = false;
    state.down = false;
}

void UiSystem::route(const input::PointerEvent& e) {
    // Made on a pointer's first event. References into a std::map stay valid while entries for
    // other ids come and go.
    PointerState& state = pointers_[e.pointerId];
    PointerEventData& d = state.data;
    d.pointerId = e.pointerId;
    d.source = e.source;
    // Uses the position of the last event, so it must come before `position` is overwritten. A
    // press starts at zero: a new finger has no earlier position to measure from.
    d.delta = e.phase == input::PointerPhase::Down ? glm::vec2(0.0f) : e.position - d.position;
    d.position = e.position;
    GameObject* hit = raycast(e.position);
    d.pointerCurrentRaycast.reset(hit);

    switch (e.phase) {
        case input::PointerPhase::Down: {
            // Pressed again without a release in between: end the old press without a click.
            if (state.down) release(state, hit, false);
            // Hover comes before the press, so a touched element gets its enter before its down.
            updateHover(state, hit);
            state.down = true;
            d.pressPosition = e.position;
            d.eligibleForClick = true;
            d.dragging = false;
            GameObject* pressed = findHandler(hit, EventTriggerType::PointerDown);
            // An element with only a click handler still has to be recorded as pressed, since
            // release() clicks nothing else. A down handler further up the parents wins over a
            // click handler nearer the hit, and no click follows then.
            if (!pressed) pressed = findHandler(hit, EventTriggerType::PointerClick);
            d.pointerPress.reset(pressed);
            d.pointerDrag.reset(findHandler(hit, EventTriggerType::Drag));
            deliver(pressed, EventTriggerType::PointerDown, d);
            break;
        }
        case input::PointerPhase::Move: {
            // A finger hovers only while it is down; a mouse hovers with no button held.
            if (state.down || e.source == input::PointerSource::Mouse) updateHover(state, hit);
            GameObject* dragged = d.pointerDrag.get();
            if (!state.down || !dragged) break;
            // The straight distance from the press point counts, not the path travelled. With a
            // threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and starts the
            // drag. It then stays on until the release, even if the pointer comes back.
            if (!d.dragging && (dragsAtOnce(*dragged) || glm::distance(e.position, d.pressPosition) >= settings_.dragThresholdPx)) {
                d.dragging = true;
                // When the drag belongs to another object, such as a list around the pressed
                // button, the button gets its up now. Clearing the press keeps release() from
                // sending a second up or a click.
                if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != dragged) {
                    deliver(pressed, EventTriggerType::PointerUp, d);
                    d.pointerPress.reset();
                    d.eligibleForClick = false;
                }
            }
            // The move that crosses the threshold is itself delivered as the first drag.
            if (d.dragging) deliver(dragged, EventTriggerType::Drag, d);
            break;
        }
        case input::PointerPhase::Up: {
            if (state.down) release(state, hit, true);
            if (e.source == input::PointerSource::Touch) {
                updateHover(state, nullptr);   // a lifted finger leaves everything
                // Comes last because `state` and `d` refer into the erased entry.
                pointers_.erase(e.pointerId);
            } else {
                updateHover(state, hit);
            }
            break;
        }
    }
}

}  // namespace bayline::ui
