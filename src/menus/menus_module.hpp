#pragma once
#include "platform/core/registry.hpp"

namespace bayline::menus {

// Registers the carousel, loading screen, level loader, menu pages and navigation helpers.
void registerMenuComponents(Registry& registry);

}  // namespace bayline::menus
