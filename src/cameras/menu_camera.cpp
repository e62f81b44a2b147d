/*
 * Switches its own object off at start when the active scene's name contains Garage, matched
 * case-sensitively.
 */
#include "cameras/menu_camera.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene.hpp"

namespace bayline::cameras {

void MenuCamera::start() {
    const Scene* scene = runtime().activeScene();
    if (scene && scene->name().find("Garage") != std::string::npos) gameObject().setActive(false);
}

}  // namespace bayline::cameras
