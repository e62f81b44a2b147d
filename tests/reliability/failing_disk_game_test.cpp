// The game on a disk that stops writing: the refusal is logged, the game plays on with the
// player's choices, and the next run finds the state saved before the disk failed.
#include <gtest/gtest.h>

#include "failing_disk.hpp"
#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "raw_database.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::test {
namespace {

namespace fs = std::filesystem;

TEST(FailingDiskGame, PlaysOnAndKeepsThePreviousSave) {
    FailingDisk disk;
    fs::path db;
    fs::path copy;
    TempDir kept;
    {
        ExpectLogError expected;
        LogRecorder log;
        GameSession game;
        db = store::databasePath(game.dataFolder());
        game.act("set-pref int Level1 1");   // the second level is open, the first one chosen
        game.act("load Menu");
        disk.failWrites(true);
        game.act("click Canvas/MainPanel/Play");
        game.act("click Canvas/LevelSelection/Next");
        game.act("click Canvas/LevelSelection/Cards/Card02/Play");
        for (int i = 0; i < 900 && game.query("scene").find("name")->asString() != "Level"; ++i) game.act("frames 1");
        ASSERT_EQ(game.query("scene").find("name")->asString(), "Level");
        game.act("frames 2");
        EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 02") << "the choice plays on from memory";
        EXPECT_EQ(game.query("get-pref int CurrentLevel").asNumber(), 1);
        game.act("key down Up");
        game.act("seconds 2");
        game.act("key up Up");
        game.act("key tap Escape");
        EXPECT_EQ(game.query("time-scale").asNumber(), 0) << "the game still answers its keys";
        EXPECT_TRUE(log.contains("could not save CurrentLevel")) << "the refusal is logged";
        EXPECT_GT(disk.refusedWrites(), 0);
        // The game's folder goes with the session: keep its files for the next run.
        game.act("frames 1");
        for (const char* name : {"state.db", "state.db-wal"})
            if (fs::exists(game.dataFolder() / name)) fs::copy_file(game.dataFolder() / name, kept.path() / name);
    }
    disk.failWrites(false);
    const fs::path saved = store::databasePath(kept.path());
    store::SqliteStore next(store::SqliteStoreSettings{.databasePath = saved});
    EXPECT_EQ(next.getInt("Level1"), 1);
    EXPECT_EQ(next.getInt("CurrentLevel"), 0) << "the change the disk refused is not half there";
    EXPECT_EQ(RawDatabase(saved).queryText("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace bayline::test
