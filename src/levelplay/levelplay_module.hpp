#pragma once
// The levelplay folder's entry point: the level manager, the bay, the crash allowance, the timer, the checkpoints and their helpers as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::levelplay {

void registerLevelplayComponents(Registry& registry);

// Registers the folder's components and installs the level's result ("passed", "failed",
// ...) as a field of a run's end state.
void install(Runtime& runtime);

}  // namespace bayline::levelplay
