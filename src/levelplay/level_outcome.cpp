/*
 * Turns the level manager's panels into one word and registers that function as the "level" field
 * of a run's end state. It only reads the scene, and an unset panel counts as hidden.
 */
#include "levelplay/level_outcome.hpp"

#include "levelplay/level_manager.hpp"
#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::levelplay {
namespace {

bool shown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

Value levelOutcome(const Runtime& runtime) {
    const LevelManager* manager = runtime.findObjectOfType<LevelManager>();
    if (!manager) return Value("none");
    // The order decides when two panels show: pass and fail together report passed.
    if (shown(manager->levelComPanel)) return Value("passed");
    if (shown(manager->levelFailPanel)) return Value("failed");
    if (shown(manager->PausePanel)) return Value("paused");
    return Value("playing");
}

}  // namespace

void installLevelOutcome(Runtime& runtime) { addEndStateField(runtime, "level", levelOutcome); }

}  // namespace bayline::levelplay
