#pragma once
// The engine's own modules, installed into every game's runtime before the game's.
#include <vector>

#include "platform/app/game_host.hpp"

namespace bayline::app {

// Services run in the order they are added within each frame phase: input is read first,
// physics steps, the UI routes pointers, audio follows the frame's updates, drawing comes
// last. The animation components and their clip loader need no service.
[[nodiscard]] std::vector<ModuleInstaller> engineModules();

}  // namespace bayline::app
