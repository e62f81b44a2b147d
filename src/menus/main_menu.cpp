#include "menus/main_menu.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"

namespace bayline::menus {

void MainMenu::LoadLevel(const std::string& name) {
    if (GameObject* overlay = Loading.get()) overlay->setActive(true);
    (void)runtime().loadScene(name);   // an unknown name is logged and the menu stays
}

void MainMenu::Exit() {
    if (auto* device = runtime().service<device::Device>()) device->quit(runtime());
}

}  // namespace bayline::menus
