#pragma once
// GameObject: a named node of a scene with a transform, a tag, a layer, an active flag,
// children and components. Objects are owned by their scene (or by their parent).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/transform.hpp"

namespace bayline {

class Scene;
class Runtime;

class GameObject : public Lifetime {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Runtime& runtime() const { return runtime_; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs creation and enable callbacks (or disable callbacks) at once.
    void setActive(bool active);

    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under newParent (nullptr: to the scene root), keeping its world pose
    // when keepWorldPose is set.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    // Takes ownership of a detached object as the last child; creation callbacks run
    // when it thereby becomes active.
    GameObject& adoptChild(std::unique_ptr<GameObject> child);
    [[nodiscard]] GameObject* findChild(std::string_view path) const;  // "A/B", names of children
    [[nodiscard]] std::string path() const;                           // from the scene root

    // Adds a component; creation callbacks run at once when the object is active.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), {});
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component, std::string typeName);
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first; inactive ones only when asked.
    template <typename T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    [[nodiscard]] T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    [[nodiscard]] bool destroyed() const { return destroyRequested_; }
    // In a scene that is active (not one still being built by a load).
    [[nodiscard]] bool inLiveScene() const;
    [[nodiscard]] GameObject* root();

private:
    friend class Runtime;
    friend class SceneBuild;
    friend class Scene;
    friend class Component;

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void propagateActivation(bool becameActive);
    // Recomputes the cached hierarchy flag of this subtree after a parent, scene or flag change.
    void refreshActiveInHierarchy();
    void runCreationAndEnable();
    void runDisable();

    Runtime& runtime_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;   // the scene whose root list holds this object's root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;   // cached: read every frame for every component
    bool destroyRequested_ = false;
};

template <typename T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

// Shows or hides the object a handle points to; nothing when the handle is empty (never set,
// or its object destroyed).
inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace bayline
