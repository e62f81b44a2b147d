#pragma once
// The settings folder's entry point: the sound switch and the click sounds as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::settings {

void registerSettingsComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::settings
