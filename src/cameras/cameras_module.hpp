#pragma once
// The cameras folder's entry point: SmoothFollow, SmoothFollow2, CameraMove, CameraManager and CameraSwitch as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::cameras {

void registerCameraComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::cameras
