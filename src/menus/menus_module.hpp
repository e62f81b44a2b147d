#pragma once
// The menus folder's entry point: the carousel, the loading screen, the level loader, the menu pages and the navigation helpers as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::menus {

void registerMenuComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::menus
