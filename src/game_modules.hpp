#pragma once
// Every module of the game, in the order they are installed into a runtime: the engine's
// modules, then the game folders' entry points (generated from the module declarations).
#include <vector>

#include "platform/app/game_host.hpp"

namespace bayline {

[[nodiscard]] std::vector<app::ModuleInstaller> gameModules();

}  // namespace bayline
