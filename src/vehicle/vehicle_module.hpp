#pragma once
// Registration of the vehicle components with the engine.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::vehicle {

// VehicleController2017, ExplodePart and ExplodePartManager as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and
// the limits the scene loader checks.
void registerVehicleComponents(Registry& registry);

// The vehicle module as a game module installer (the components need physics installed
// for the cars to move, and the input service for the exploded view's key).
void installVehicle(Runtime& runtime);

}  // namespace bayline::vehicle
