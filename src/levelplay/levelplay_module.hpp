#pragma once
#include "platform/core/runtime.hpp"

namespace bayline::levelplay {

// Registers the level-play components with their designer-set fields and operations.
void registerLevelplayComponents(Registry& registry);

}  // namespace bayline::levelplay
