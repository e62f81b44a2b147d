// Lookups: roots, objects by tag and by name path, and components by type (the per-type
// caches of the components in play).
#include "platform/core/runtime.hpp"

namespace bayline {

// Answers queries over the active scene's and the kept scene's object trees and over the component
// lists. Tag queries walk down from roots(), while a path picks a root by its first segment and
// hands the rest to findChild. Type queries go through liveOfType, which filters the in-play list
// once per type and reuses the result until liveGeneration_ moves.
GameObject* findAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment);

// ---------------------------------------------------------------- lookups

std::vector<GameObject*> Runtime::roots() const {
    std::vector<GameObject*> out;
    if (active_)
        for (auto& r : active_->roots_) out.push_back(r.get());
    for (auto& r : kept_->roots_) out.push_back(r.get());
    return out;
}

namespace {
void collectTagged(GameObject& o, std::string_view tag, bool includeInactive, std::vector<GameObject*>& out) {
    if (o.destroyed()) return;
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!includeInactive && !o.activeInHierarchy()) return;
    if (o.tag == tag) out.push_back(&o);
    for (auto& c : o.children()) collectTagged(*c, tag, includeInactive, out);
}
}  // namespace

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots()) collectTagged(*r, tag, includeInactive, out);
    return out;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag, false);
    return all.empty() ? nullptr : all.front();
}

GameObject* Runtime::findPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    GameObject* root = active_ ? findAmong(active_->roots_, first) : nullptr;
    // Kept roots are tried only when no active root matches; a miss deeper down does not come back
    // here.
    if (!root) root = findAmong(kept_->roots_, first);
    if (!root) return nullptr;
    if (slash == std::string_view::npos) return root;
    // For "A/B/C" the root is "A" and findChild gets "B/C".
    return root->findChild(path.substr(slash + 1));
}

void Runtime::forEachComponent(const std::function<void(Component&)>& f) const {
    // By index, since f may register components and reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && !c->destroyed_ && c->owner_->inLiveScene()) f(*c);
}

const std::vector<Component*>& Runtime::liveOfType(std::type_index type, bool (*matches)(Component*)) const {
    // Shared by all types on a thread: the next scan overwrites it, so callers must copy what they
    // keep.
    static thread_local std::vector<Component*> scanned;
    if (activating_ > 0) {
        // Mid-activation some active components are not yet told: ask each one.
        scanned.clear();
        for (Component* c : components_)
            if (c && !c->destroyed_ && c->isActiveAndEnabled() && matches(c)) scanned.push_back(c);
        return scanned;
    }
    TypeCache& cache = liveByType_[type];
    // A new entry has generation 0 and liveGeneration_ starts at 1, so the first lookup fills it.
    if (cache.generation != liveGeneration_) {
        cache.items.clear();
        for (Component* c : live_)
            if (matches(c)) cache.items.push_back(c);
        cache.generation = liveGeneration_;
    }
    return cache.items;
}

}  // namespace bayline
