// Destruction: requests queued (or timed) during the frame and carried out at its end.
#include "platform/core/runtime.hpp"

#include <algorithm>
#include <functional>

namespace bayline {

void Runtime::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void Runtime::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) return destroy(object);
    timedDestroys_.emplace_back(Ref<GameObject>(&object), time_.time + delaySeconds);
}

void Runtime::destroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void Runtime::destroyImmediate(GameObject& object) { destroyNow(object); }

// onDestroy, then the component leaves every list; its memory stays with its object.
void Runtime::endComponent(Component& c) {
    if (c.awoken_) c.onDestroy();
    stopAllSequences(c);
    dropFromLists(c);
    c.destroyed_ = true;
    c.endLifetime();
    components_[c.slot_] = nullptr;
    componentsDirty_ = true;
}

void Runtime::destroyNow(GameObject& object) {
    if (object.activeInHierarchy()) object.runDisable();
    // Children first, so a parent's onDestroy can still see nothing dangling of its own.
    std::function<void(GameObject&)> endAll = [&](GameObject& o) {
        for (auto& child : o.children_) endAll(*child);
        for (auto& c : o.components_)
            if (!c->destroyed_) endComponent(*c);
        o.destroyRequested_ = true;
        o.endLifetime();
    };
    endAll(object);
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (object.parent_) take(object.parent_->children_);
    else if (object.scene_) take(object.scene_->roots_);
    // `owned` frees the subtree here; an object with no owner (detached) is freed by its holder.
}

void Runtime::finishDestruction() {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || c->destroyed_) continue;
        if (c->enableNotified_) c->deliverDisable();
        endComponent(*c);
        auto& list = c->owner_->components_;
        std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
        if (GameObject* o = ref.get()) destroyNow(*o);
}

void Runtime::queueDueDestroys() {
    std::erase_if(timedDestroys_, [this](const std::pair<Ref<GameObject>, double>& due) {
        if (!due.first) return true;   // already gone with its scene
        if (due.second > time_.time) return false;
        destroy(*due.first);
        return true;
    });
}

}  // namespace bayline
