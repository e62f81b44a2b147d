#include "menus/main_menu.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"

namespace bayline::menus {

void MainMenu::LoadLevel(const std::string& name) {
    setActive(Loading, true);
    // An unknown name is logged and the menu stays usable rather than hidden for good.
    if (!runtime().loadScene(name)) setActive(Loading, false);
}

void MainMenu::Exit() {
    if (auto* device = runtime().service<device::Device>()) device->quit(runtime());
}

}  // namespace bayline::menus
