/*
 * Releasing Escape toggles the quit panel, unless the settings panel is itself active; an unset
 * settings panel blocks nothing. A missing input or device service turns the matching method into
 * a no-op.
 */
#include "menus/quit.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"

namespace bayline::menus {

void Quit::update() {
    const auto* in = runtime().service<input::Input>();
    if (!in || !in->getKeyUp(input::Key::Escape)) return;
    if (const GameObject* settings = SettingsPanel.get(); settings && settings->activeSelf()) return;
    if (GameObject* panel = QuitPanel.get()) panel->setActive(!panel->activeSelf());
}

void Quit::onQuit() {
    if (auto* device = runtime().service<device::Device>()) device->quit(runtime());
}

}  // namespace bayline::menus
