// The end state a recording writes and a replay compares: the engine's scene and changed
// keys around the fields the game installed, with no game in the runtime.
#include <gtest/gtest.h>

#include "platform/app/end_state.hpp"
#include "platform/app/store_journal.hpp"
#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::app {
namespace {

class EndStateTest : public ::testing::Test {
protected:
    EndStateTest() : journal(saved), runtime(RuntimeSettings{}) {
        runtime.setPrefs(&journal);
        auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/app/end_state_scene.json", "Yard", 3);
        EXPECT_TRUE(r) << r.error();
    }
    [[nodiscard]] std::string endText() { return endState(runtime, journal).toJson(); }

    SeededStore saved{{}};
    StoreJournal journal;   // the runtime's store, so it outlives the runtime
    Runtime runtime;
};

TEST_F(EndStateTest, WithNothingInstalledItIsTheSceneAndTheChangedKeys) {
    journal.setInt("Coins", 5);
    EXPECT_EQ(endText(), R"({"scene": {"name": "Yard", "index": 3}, "changed": [["Coins", "int", 5]]})");
}

// Installed out of key order, and read when the end state is taken, not when installed.
TEST_F(EndStateTest, InstalledFieldsComeBetweenSceneAndChangedInInstallationOrder) {
    addEndStateField(runtime, "gate", [](const Runtime& rt) {
        return Value(rt.findPath("Gate")->activeSelf() ? "open" : "shut");
    });
    addEndStateField(runtime, "frames", [](const Runtime& rt) { return Value(static_cast<int>(rt.time().frameCount)); });
    runtime.frame(1.0f / 60);
    runtime.frame(1.0f / 60);
    runtime.findPath("Gate")->setActive(true);
    journal.setInt("Coins", 5);
    EXPECT_EQ(endText(),
              R"({"scene": {"name": "Yard", "index": 3}, "gate": "open", "frames": 2, "changed": [["Coins", "int", 5]]})");
}

}  // namespace
}  // namespace bayline::app
