#pragma once
// Where the car ended, as a run's end state reports it:
//   "car": {"position": [x, y, z], "rotation": [x, y, z, w]}   the object tagged "Player"; null when none
namespace bayline {
class Runtime;
}

namespace bayline::vehicle {

void installCarOutcome(Runtime& runtime);

}  // namespace bayline::vehicle
