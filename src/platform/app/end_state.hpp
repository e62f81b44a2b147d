#pragma once
// Where a run ended, as a replay compares it with its recording:
//   {"scene": {"name": "Level", "index": 1},
//    ...the fields the game installed, in installation order (end_state_fields.hpp),
//    "changed": [["Level1", "int", 1], ["lang", "string", "de"], ["Coins", "unset", null]]}
// Floats print as the shortest text that reads back to the same float, so two end states
// are the same bit for bit exactly when their texts are.
#include "platform/core/value.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::app {

class StoreJournal;

[[nodiscard]] Value endState(Runtime& runtime, const StoreJournal& journal);

}  // namespace bayline::app
