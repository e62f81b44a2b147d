#pragma once
// Registration of the car's sound and light effects with the engine.
namespace bayline {
class Registry;
}

namespace bayline::vehicle {

// VehicleAudio2017, VehicleHorn, FlashLight and SkidMarks as scene-file types, with their
// designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks.
void registerVehicleEffectsComponents(Registry& registry);

}  // namespace bayline::vehicle
