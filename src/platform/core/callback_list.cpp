/*
 * Keeps one callback's components in a vector that can be walked by index while it changes: add()
 * appends, clear() empties an entry in place, and compact() removes entries between walks. Each
 * component stores its own position per callback, which spares add() and clear() a search.
 */
#include "platform/core/callback_list.hpp"

#include <algorithm>

#include "platform/core/component.hpp"

namespace bayline {

std::uint32_t& CallbackList::listedAt(Component& c, FrameCallback callback) { return c.listedAt_[static_cast<std::size_t>(callback)]; }

bool CallbackList::keeps(const Component& c) const {
    if (!c.enableNotified_ || (c.unusedCallbacks_ & callbackBit(callback_))) return false;
    // Start runs once, so a component that has started leaves that list.
    return callback_ != FrameCallback::Start || !c.started_;
}

void CallbackList::add(Component& c) {
    std::uint32_t& at = listedAt(c, callback_);
    // Positions are stored plus one, which leaves 0 to mean not listed.
    if (at != 0) return;
    if (!entries_.empty() && entries_.back() && entries_.back()->slot_ > c.slot_) unordered_ = true;
    entries_.push_back(&c);
    at = static_cast<std::uint32_t>(entries_.size());
}

void CallbackList::clear(Component& c) {
    std::uint32_t& at = listedAt(c, callback_);
    if (at == 0) return;
    entries_[at - 1] = nullptr;
    at = 0;
    stale_ = true;
}

void CallbackList::compact() {
    if (!stale_ && !unordered_) return;
    std::erase_if(entries_, [this](Component* c) {
        if (!c) return true;
        if (keeps(*c)) return false;
        listedAt(*c, callback_) = 0;
        return true;
    });
    // Creation order is the order the runtime registered components in; its slots keep
    // that order when it compacts them.
    if (unordered_) std::sort(entries_.begin(), entries_.end(), [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
    // Removal and sorting move entries, so every stored position is renewed.
    for (std::size_t i = 0; i < entries_.size(); ++i) listedAt(*entries_[i], callback_) = static_cast<std::uint32_t>(i + 1);
    stale_ = false;
    unordered_ = false;
}

}  // namespace bayline
