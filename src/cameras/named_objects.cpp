/*
 * Finds a scene object by testing each root's tree in turn, parents before their children, and
 * stops at the first match. The camera lookup starts from that object.
 */
#include "cameras/named_objects.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"

namespace bayline::cameras {
namespace {

GameObject* findBelow(GameObject& object, std::string_view name) {
    if (object.name == name) return &object;
    for (const auto& child : object.children())
        if (GameObject* found = findBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

GameObject* findObjectNamed(const Runtime& runtime, std::string_view name) {
    if (name.empty()) return nullptr;
    // A path goes to the runtime whole, so no part of it is matched against single object names.
    if (name.find('/') != std::string_view::npos) return runtime.findPath(name);
    for (GameObject* root : runtime.roots())
        if (GameObject* found = findBelow(*root, name)) return found;
    return nullptr;
}

render::Camera* findCameraNamed(const Runtime& runtime, std::string_view name) {
    GameObject* object = findObjectNamed(runtime, name);
    if (!object) return nullptr;
    // Tried first, so a camera on the named object wins over cameras below it.
    if (auto* own = object->getComponent<render::Camera>()) return own;
    return object->getComponentInChildren<render::Camera>(true);
}

}  // namespace bayline::cameras
