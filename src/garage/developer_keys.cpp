/*
 * Turns this frame's key presses into at most one developer action. H is tested before E, so if
 * both go down in the same frame, EraseEverything is returned.
 */
#include "garage/developer_keys.hpp"

#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"

namespace bayline::garage {

DeveloperKey developerKeyPressed(const Runtime& runtime) {
    const auto* device = runtime.service<device::Device>();
    const auto* in = runtime.service<input::Input>();
    if (!device || !device->developerMode() || !in) return DeveloperKey::None;
    if (in->getKeyDown(input::Key::H)) return DeveloperKey::EraseEverything;
    if (in->getKeyDown(input::Key::E)) return DeveloperKey::AddCoins;
    return DeveloperKey::None;
}

}  // namespace bayline::garage
