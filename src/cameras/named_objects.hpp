#pragma once
// Finding scene objects and cameras by the names a scene gives them.
#include <string_view>

namespace bayline {
class GameObject;
class Runtime;
}  // namespace bayline
namespace bayline::render {
class Camera;
}

namespace bayline::cameras {

// The first object of that name, depth-first through the active scene's roots and then the
// kept objects, inactive ones included. A name with a '/' is a path from a root ("Rig/Cam").
[[nodiscard]] GameObject* findObjectNamed(const Runtime& runtime, std::string_view name);

// The camera of the object of that name: its own, else the first one among its children
// (so a name may name a whole camera rig). Nullptr when there is none.
[[nodiscard]] render::Camera* findCameraNamed(const Runtime& runtime, std::string_view name);

}  // namespace bayline::cameras
