/*
 * Keeps a tree in which each object is owned by its parent's child list or its scene's root list,
 * and runs component callbacks as parts of that tree become active or inactive. Whether an object
 * is active is cached, derived from its own flag and its parent, or from its scene for a root.
 * Changes to the flag or the parent refresh the cache for the whole subtree first and run
 * callbacks only if this object's result differs. Paths such as "A/B[1]" are written and resolved
 * here too.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene.hpp"

namespace bayline {

GameObject::GameObject(Runtime& runtime, std::string objectName)
    : name(std::move(objectName)), runtime_(runtime), transform_(*this) {}

GameObject::~GameObject() {
    // A subtree freed without destruction callbacks (a failed build) must not stay listed.
    children_.clear();
    for (auto& c : components_)
        if (!c->destroyed_) runtime_.forgetComponent(*c);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// A child's scene_ is cleared when it is parented, so the scene has to be read from the topmost
// object.
bool GameObject::inLiveScene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_ && o->scene_->live();
}

void GameObject::refreshActiveInHierarchy() {
    // The parent's flag must already be current, which the top-down recursion ensures. A root
    // outside a live scene counts as inactive, and so does everything below it.
    activeInHierarchy_ = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live()));
    for (auto& child : children_) child->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes: both results are false and no callback
    // runs.
    if (was != now) propagateActivation(now);
}

void GameObject::propagateActivation(bool becameActive) {
    if (becameActive) runCreationAndEnable();
    else runDisable();
}

// Runs parents before children, and takes each component through awake and enable before the next
// one. A component wakes once in its life; later activations only deliver enable.
void GameObject::runCreationAndEnable() {
    const Runtime::ActivationScope activation(runtime_);
    // Index loop: creation callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Tested on every pass because an earlier callback may have deactivated this object or
        // destroyed the component.
        if (c->destroyed_ || !activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // awake may have disabled or destroyed the component, or activated it through a nested
        // call, so everything is tested again.
        if (c->enabled_ && !c->enableNotified_ && !c->destroyed_ && activeInHierarchy()) c->deliverEnable();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        if (child->activeSelf_ && !child->destroyRequested_ && activeInHierarchy()) child->runCreationAndEnable();
    }
}

void GameObject::runDisable() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Disable goes only to components that had their enable delivered, while sequences are
        // stopped for all of them.
        if (c->enableNotified_) c->deliverDisable();
        runtime_.stopAllSequences(*c);
    }
    // Children switched off themselves were already inactive, so their subtrees have nothing to
    // undo.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->runDisable();
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName) {
    Component& c = *component;
    // The owner must be set before registration and awake, since callbacks reach the object
    // through it.
    c.owner_ = this;
    if (typeName.empty()) {
        if (const ComponentType* t = runtime_.registry().typeOf(c)) typeName = t->name;
    }
    c.typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    runtime_.registerComponent(c);
    // On an inactive object awoken_ stays false, and awake is left to the first
    // runCreationAndEnable.
    if (activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && !c.destroyed_ && activeInHierarchy()) c.deliverEnable();
    }
    return c;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused as well.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            log::error("core", "cannot parent \"{}\" under its own child", name);
            return;
        }
    // The world pose has to be read before the move, because afterwards it would follow from the
    // new parent.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const bool wasActive = activeInHierarchy();

    // Holds ownership between the two lists; erasing the entry without moving it out first would
    // delete this object in the middle of the call.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_) take(parent_->children_);
    else if (scene_) take(scene_->roots_);
    if (!self) {
        log::error("core", "object \"{}\" has no owner to move from", name);
        return;
    }
    // Found through the old parent before parent_ is overwritten, so an object moved to the top
    // level stays in the scene it came from.
    Scene* scene = scene_ ? scene_ : (parent_ ? parent_->root()->scene_ : nullptr);
    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = scene;
        if (scene) scene->roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    refreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    // A move between two active parents changes nothing here, so components see neither disable
    // nor enable.
    if (wasActive != nowActive) propagateActivation(nowActive);
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    c.scene_ = nullptr;
    children_.push_back(std::move(child));
    // The child's cached flag still reflects its detached state and must be refreshed before it is
    // tested.
    c.refreshActiveInHierarchy();
    if (c.activeInHierarchy()) c.runCreationAndEnable();
    return c;
}

namespace {
// Splits "Name[2]" into the name and the sibling index.
std::pair<std::string_view, int> splitIndex(std::string_view segment) {
    if (!segment.empty() && segment.back() == ']') {
        auto open = segment.rfind('[');
        if (open != std::string_view::npos) {
            int index = 0;
            // For "Name[2]" the bracket is at 4 and the size is 7, so 5 < 6 holds and the loop
            // reads one digit, giving index 2. "Name[]" fails with 5 < 5, and it and "Name[x]" are
            // taken whole as plain names with index 0.
            bool digits = open + 1 < segment.size() - 1;
            for (std::size_t i = open + 1; i + 1 < segment.size(); ++i) {
                if (segment[i] < '0' || segment[i] > '9') digits = false;
                else index = index * 10 + (segment[i] - '0');
            }
            if (digits) return {segment.substr(0, open), index};
        }
    }
    return {segment, 0};
}
}  // namespace

GameObject* findAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment) {
    auto [name, index] = splitIndex(segment);
    int seen = 0;
    for (const auto& o : list) {
        // Objects awaiting destruction are not counted, so a replacement with the same name is
        // found at once.
        if (o->name == name && !o->destroyed()) {
            if (seen == index) return o.get();
            ++seen;
        }
    }
    return nullptr;
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* current = this;
    // An empty path returns this object. "A/B" takes two passes: "A" with "B" left over, then "B"
    // with nothing left.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        current = findAmong(current->children_, segment);
        if (!current) return nullptr;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
    // Names with an index when an earlier sibling has the same name.
    auto segmentOf = [](const GameObject* o) {
        const auto* list = o->parent_ ? &o->parent_->children_ : (o->scene_ ? &o->scene_->roots_ : nullptr);
        // For siblings Lamp, Door, Lamp the last becomes "Lamp[1]", while the first stays "Lamp",
        // which a lookup reads as index 0.
        int index = 0;
        if (list)
            for (const auto& s : *list) {
                if (s.get() == o) break;
                if (s->name == o->name) ++index;
            }
        return index == 0 ? o->name : fmt::format("{}[{}]", o->name, index);
    };
    std::string out = segmentOf(this);
    for (const GameObject* o = parent_; o; o = o->parent_) out = segmentOf(o) + "/" + out;
    return out;
}

}  // namespace bayline
