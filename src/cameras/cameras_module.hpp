#pragma once
// Registration of the camera components with the engine.
namespace bayline {
class Registry;
}

namespace bayline::cameras {

// SmoothFollow, SmoothFollow2, CameraMove, CameraManager and CameraSwitch as scene-file
// types, with their designer-set fields, the working state the console reads, their
// operations and the limits the scene loader checks.
void registerCameraComponents(Registry& registry);

}  // namespace bayline::cameras
