#include "garage/main_utility.hpp"

#include "garage/developer_keys.hpp"
#include "garage/first_run_defaults.hpp"
#include "garage/object_switches.hpp"
#include "garage/t_money.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

namespace {
constexpr int kDeveloperCoins = 14000;
}

void MainUtility::awake() {
    // The screen is left as the player set it (window size and mode are theirs on a
    // desktop); the scenes are laid out for xx by yy and scale to any screen.
    writeFirstRunDefaults(runtime().prefs(), startingScore);
}

void MainUtility::update() {
    if (const auto* in = runtime().service<input::Input>(); in && in->getKeyDown(input::Key::Escape))
        if (GameObject* menu = exitMenu.get()) menu->setActive(!menu->activeSelf());
    switch (developerKeyPressed(runtime())) {
    case DeveloperKey::EraseEverything:
        runtime().prefs().deleteAll();
        log::info("garage", "developer key: saved state erased");
        break;
    case DeveloperKey::AddCoins: {
        PrefStore& prefs = runtime().prefs();
        prefs.setInt(state::keys::Coins, addCoins(prefs.getInt(state::keys::Coins), kDeveloperCoins));
        break;
    }
    case DeveloperKey::None: break;
    }
}

void MainUtility::Exit() {
    if (auto* device = runtime().service<device::Device>()) device->quit(runtime());
}

void MainUtility::SetTrue(GameObject* target) { showObject(target); }
void MainUtility::SetFalse(GameObject* target) { hideObject(target); }
void MainUtility::ToggleObject(GameObject* target) { toggleObject(target); }

void MainUtility::LoadLevel(const std::string& name) {
    setActive(Loading, true);
    const auto load = runtime().loadSceneAsync(name);
    // An unknown name is logged by the load; the overlay goes so the scene stays usable.
    if (!load || !load->error().empty()) setActive(Loading, false);
}

void MainUtility::OpenURL(const std::string& val) {
    if (auto* device = runtime().service<device::Device>()) device->openUrl(val);
}

}  // namespace bayline::garage
