#pragma once
// Registration of the driving input with the engine: the input kinds, the on-screen
// steering wheel and the menu's choice of steering method.
namespace bayline {
class Registry;
}

namespace bayline::vehicle {

// InputSystem, SteeringWheel, ControllSelection and the on-screen controls' helpers
// HeldControl and ShowForInputType as scene-file types, with their designer-set fields,
// the working state the console reads and the operations the controls and the menu bind to.
void registerDrivingInputComponents(Registry& registry);

}  // namespace bayline::vehicle
