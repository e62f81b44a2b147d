#pragma once
// CallbackList: the components the frame loop calls for one callback, in creation order.
//
// A scene may hold thousands of components of which a few hundred are in play (the level
// scene keeps every layout, all but one switched off), so each frame phase walks only its
// list rather than every component. A component joins when it becomes enabled on an active
// object. Entries of components that left play stay in place, skipped by the walker, until
// the next compact(), so a list can be walked by index while callbacks enable, disable or
// destroy components; a destroyed component's entry is cleared at once.
#include <cstdint>
#include <vector>

namespace bayline {

class Component;

// The per-frame callbacks with a list. A component whose type does not override one of
// them is dropped from that list the first time the base implementation runs.
enum class FrameCallback : std::uint8_t { Start, FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr std::size_t kFrameCallbackCount = 5;

[[nodiscard]] constexpr std::uint8_t callbackBit(FrameCallback callback) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(callback));
}

class CallbackList {
public:
    explicit CallbackList(FrameCallback callback) : callback_(callback) {}

    void add(Component& component);     // no-op when already listed
    void clear(Component& component);   // the component is going away: its entry empties now
    // Something listed may have left play or proved not to use this callback.
    void markStale() { stale_ = true; }
    // Removes empty and stale entries and restores creation order. Never while walking.
    void compact();

    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    // May be null (a cleared entry); the list may grow while it is walked.
    [[nodiscard]] Component* operator[](std::size_t i) const { return entries_[i]; }

private:
    [[nodiscard]] bool keeps(const Component& component) const;
    static std::uint32_t& listedAt(Component& component, FrameCallback callback);

    FrameCallback callback_;
    std::vector<Component*> entries_;
    bool stale_ = false;
    bool unordered_ = false;
};

}  // namespace bayline
