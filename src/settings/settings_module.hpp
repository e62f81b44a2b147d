#pragma once
#include "platform/core/registry.hpp"

namespace bayline::settings {

// Registers the sound switch and click-sound components with their fields and operations.
void registerSettingsComponents(Registry& registry);

}  // namespace bayline::settings
