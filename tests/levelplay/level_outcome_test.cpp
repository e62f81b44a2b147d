// How a level run ended, as the end state of a recording reports it: the panel the level
// manager shows, the completed one over the failed one over the pause menu.
#include <gtest/gtest.h>

#include "levelplay/level_manager.hpp"
#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

// The "level" field as the game installed it.
std::string levelOutcome(const Runtime& runtime) {
    const auto* fields = runtime.service<EndStateFields>();
    if (!fields) return "no end-state fields installed";
    for (const EndStateFields::Field& field : fields->fields())
        if (field.key == "level") return field.read(runtime).asString();
    return "no level field installed";
}

struct OutcomeCase {
    const char* name;
    bool completeShown, failShown, pauseShown;
    const char* outcome;
};

TEST(LevelOutcome, NamesThePanelTheLevelShows) {
    const OutcomeCase cases[] = {
        {"no panel", false, false, false, "playing"},
        {"pause menu", false, false, true, "paused"},
        {"failed, then paused", false, true, true, "failed"},
        {"completed, with the failed panel up", true, true, false, "passed"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameSession game;
        EXPECT_EQ(levelOutcome(game.runtime()), "none") << "the menu has no level manager";
        game.act("load Level");
        LevelManager* manager = game.runtime().findObjectOfType<LevelManager>();
        ASSERT_NE(manager, nullptr);
        manager->levelComPanel->setActive(c.completeShown);
        manager->levelFailPanel->setActive(c.failShown);
        manager->PausePanel->setActive(c.pauseShown);
        EXPECT_EQ(levelOutcome(game.runtime()), c.outcome);
    }
}

}  // namespace
}  // namespace bayline::levelplay
