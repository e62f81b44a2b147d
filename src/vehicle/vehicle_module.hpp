#pragma once
// The vehicle folder's entry point: its components as scene-file types, with their
// designer-set fields, the working state the console reads, their operations and the
// limits the scene loader checks; and the pose of the car in play, which every run's end
// state reports.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::vehicle {

// VehicleController2017, ExplodePart and ExplodePartManager.
void registerVehicleComponents(Registry& registry);

// InputSystem, SteeringWheel, ControllSelection and the on-screen controls' helpers
// HeldControl and ShowForInputType: the input kinds, the on-screen steering wheel and the
// menu's choice of steering method.
void registerDrivingInputComponents(Registry& registry);

// VehicleAudio2017, VehicleHorn, FlashLight and SkidMarks: the car's sound and light effects.
void registerVehicleEffectsComponents(Registry& registry);

// Registers all of the above and installs the car's pose as a field of a run's end state.
void install(Runtime& runtime);

}  // namespace bayline::vehicle
