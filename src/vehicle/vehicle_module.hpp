#pragma once
// Registration of the vehicle components with the engine.
namespace bayline {
class Registry;
}

namespace bayline::vehicle {

// VehicleController2017, ExplodePart and ExplodePartManager as scene-file types, with
// their designer-set fields, the working state the console reads, their operations and
// the limits the scene loader checks.
void registerVehicleComponents(Registry& registry);

}  // namespace bayline::vehicle
