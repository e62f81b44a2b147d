// The whole game, headless, played level run after level run by a restless player: nothing
// crashes, nothing logs an error, nothing piles up from run to run (LeakSanitizer checks
// the memory in the sanitizer build), and the saved state on disk always matches what the
// game holds.
//
// BAYLINE_SOAK_RUNS=N plays N level runs (8 by default). The player's choices come from a
// seed: a fixed one by default, so the short run is the same each time; BAYLINE_SOAK_SEED=S
// picks another ("random" for a fresh one, which the test prints so its run can be repeated).
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/app/store_journal.hpp"
#include "platform/core/runtime.hpp"
#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "raw_database.hpp"
#include "soak_player.hpp"
#include "support/game_session.hpp"

namespace bayline::test {
namespace {

namespace fs = std::filesystem;

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// A second connection reads the file as the next run of the game would.
void expectSavedAsHeld(const app::StoreJournal& journal, const fs::path& db) {
    store::SqliteStore disk(store::SqliteStoreSettings{.databasePath = db});
    const std::regex unlockKey(R"(Level\d+)");
    for (const auto& [key, first] : journal.firstValues()) {
        const app::StoredValue held = journal.current(key);
        const app::StoredValue saved{disk.getInt(key), disk.getFloat(key), disk.getString(key)};
        EXPECT_TRUE(held == saved) << key << ": the game holds " << held.i << " / " << held.f << " / \"" << held.s
                                   << "\", the disk " << saved.i << " / " << saved.f << " / \"" << saved.s << "\"";
        if (std::regex_match(key, unlockKey)) {
            EXPECT_TRUE(held.i == 0 || held.i == 1) << key << " = " << held.i;
        }
    }
    const int level = disk.getInt("CurrentLevel");
    EXPECT_TRUE(level >= 0 && level < 50) << "CurrentLevel " << level;
    EXPECT_EQ(RawDatabase(db).queryText("PRAGMA integrity_check"), "ok");
}

std::size_t liveComponents(Runtime& runtime) {
    std::size_t n = 0;
    runtime.forEachComponent([&](Component&) { ++n; });
    return n;
}

TEST(Soak, PlaysLevelRunAfterLevelRunWithTheSaveInStep) {
    const auto runs = static_cast<int>(envNumber("BAYLINE_SOAK_RUNS", 8));
    const char* seedText = std::getenv("BAYLINE_SOAK_SEED");
    const auto seed = seedText && std::string_view(seedText) == "random" ? std::random_device{}()
                                                                           : static_cast<std::uint32_t>(envNumber("BAYLINE_SOAK_SEED", 1));
    fmt::print("soak: {} runs, BAYLINE_SOAK_SEED={}\n", runs, seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE(fmt::format("BAYLINE_SOAK_SEED={}", seed));

    std::unique_ptr<app::StoreJournal> journal;   // outlives the game, which writes it as it goes
    GameSession game;
    journal = std::make_unique<app::StoreJournal>(game.runtime().prefs());
    game.runtime().setPrefs(journal.get());
    const fs::path db = store::databasePath(game.dataFolder());
    game.act("load Menu");

    SoakPlayer player(game, seed);
    std::optional<std::size_t> menuComponents;
    int passed = 0, failed = 0, solutions = 0;
    for (int i = 0; i < runs; ++i) {
        const RunSummary run = player.playOneRun();
        ASSERT_FALSE(HasFatalFailure()) << "run " << i;
        fmt::print("soak: run {}: level index {}{}, {} frames, {}, then {}\n", i, run.level, run.solution ? " (solution)" : "",
                   run.frames, run.passed ? "passed" : run.failed ? "failed" : "given up", runEndName(run.end));
        passed += run.passed;
        failed += run.failed;
        solutions += run.solution;
        expectSavedAsHeld(*journal, db);
        if (game.query("scene").find("name")->asString() == "Menu") {
            const std::size_t count = liveComponents(game.runtime());
            if (!menuComponents) menuComponents = count;
            EXPECT_EQ(count, *menuComponents) << "the menu holds more each time it is back: run " << i;
        }
    }
    fmt::print("soak: {} runs, {} passed, {} failed, {} by the solution\n", runs, passed, failed, solutions);
    if (solutions > 0) {
        EXPECT_GT(passed, 0) << "no solution run passed its level";
    }
}

}  // namespace
}  // namespace bayline::test
