// Components as the runtime keeps them: registered in creation order, and the lists of
// those in play (enabled on active objects) that the frame loop and the lookups read.
#include "platform/core/runtime.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/result.hpp"

namespace bayline {

void Runtime::registerComponent(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
}

void Runtime::forgetComponent(Component& c) {
    dropFromLists(c);
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        componentsDirty_ = true;
    }
    c.destroyed_ = true;
}

bool Runtime::slotBefore(const Component* a, const Component* b) { return a->slot_ < b->slot_; }

void Runtime::componentEntered(Component& c) {
    live_.insert(std::upper_bound(live_.begin(), live_.end(), &c, slotBefore), &c);
    ++liveGeneration_;
    for (CallbackList& l : callbackLists_) l.add(c);
}

void Runtime::componentLeft(Component& c) {
    auto it = std::lower_bound(live_.begin(), live_.end(), &c, slotBefore);
    if (it != live_.end() && *it == &c) live_.erase(it);
    ++liveGeneration_;
    for (CallbackList& l : callbackLists_) l.markStale();
}

void Runtime::dropFromLists(Component& c) {
    if (c.enableNotified_) componentLeft(c);
    for (CallbackList& l : callbackLists_) l.clear(c);
}

// Debug builds check at each frame that the lists agree with the flags they stand for.
void Runtime::checkLiveLists() const {
    std::size_t inPlay = 0;
    for (const Component* c : components_) {
        if (!c || c->destroyed_) continue;
        const bool flagInStep = c->isActiveAndEnabled() == c->enableNotified_;
        if (!flagInStep)
            log::error("core", "component \"{}\" on \"{}\": in-play flag out of step", c->typeName_, c->owner_->name);
        BAYLINE_ASSERT(flagInStep);
        if (c->enableNotified_) ++inPlay;
    }
    const bool listInStep = inPlay == live_.size() && std::is_sorted(live_.begin(), live_.end(), slotBefore);
    if (!listInStep) log::error("core", "{} components in play but {} listed", inPlay, live_.size());
    BAYLINE_ASSERT(listInStep);
}

void Runtime::compactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    componentsDirty_ = false;
}

}  // namespace bayline
