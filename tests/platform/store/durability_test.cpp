// The player's progress outlives whatever stops the game: a kill at any moment, and a disk
// that refuses to write. Every change the game was told is saved is there afterwards, in a
// database that passes its integrity check; a change that could not be saved is logged,
// stays in play for this run, and leaves the state saved before it intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "failing_disk.hpp"
#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "probe_process.hpp"
#include "raw_database.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::store {
namespace {

namespace fs = std::filesystem;
using test::FailingDisk;
using test::RawDatabase;
using test::TempDir;

constexpr int kCoinsPerStep = 25;

bool anythingMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// What the writer reported as written, over every round so far.
struct Reported {
    int coins = 0;       // the last total reported
    int lastUnlock = 0;  // the highest level reported unlocked
};

// Reads the writer's lines up to its end. A line cut short by the kill still names what
// was written before it was printed.
void collect(test::ProbeProcess& writer, Reported& reported) {
    while (const auto line = writer.readLine()) {
        int level = 0, coins = 0;
        if (std::sscanf(line->c_str(), "unlock %d coins %d", &level, &coins) >= 1) {
            reported.lastUnlock = level;
            if (coins > 0) reported.coins = coins;
        } else if (std::sscanf(line->c_str(), "coins %d", &coins) == 1) {
            reported.coins = coins;
        }
    }
}

// The game is killed at random moments (task manager, power button, crash): while it opens
// the save, while it writes, between writes. Half the rounds start the next writer on the
// killed one's files untouched, so a writer also starts over an unfinished WAL.
TEST(StoreDurability, KeepsEveryReportedChangeThroughRandomKills) {
    TempDir dir;
    const fs::path db = databasePath(dir.path());
    std::random_device seed;
    const unsigned runSeed = seed();
    std::mt19937 gen(runSeed);
    SCOPED_TRACE("seed " + std::to_string(runSeed));
    Reported reported;
    int roundsSinceCheck = 0;
    for (int round = 0; round < 40; ++round) {
        const auto killAfter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(gen));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfter.count()) + " us");
        {
            test::ProbeProcess writer({"progress", db.string()});
            std::this_thread::sleep_for(killAfter);
            writer.kill(SIGKILL);
            collect(writer, reported);
            ASSERT_TRUE(WIFSIGNALED(writer.wait())) << "the writer stopped by itself";
        }
        ++roundsSinceCheck;
        if (round % 2 == 0) continue;

        SqliteStore store(SqliteStoreSettings{.databasePath = db});   // an error logged here fails the test
        ASSERT_FALSE(anythingMovedAside(dir.path()));
        EXPECT_EQ(RawDatabase(db).queryText("PRAGMA integrity_check"), "ok");
        // Each step commits its unlock, then its coins, then reports: each writer since the
        // last check may have saved one step it never reported.
        const int coins = store.getInt("Coins");
        const int unreported = coins - reported.coins;
        EXPECT_TRUE(unreported >= 0 && unreported % kCoinsPerStep == 0 && unreported <= roundsSinceCheck * kCoinsPerStep)
            << "saved " << coins << ", last reported " << reported.coins << ", writers since the last check "
            << roundsSinceCheck;
        roundsSinceCheck = 0;
        for (int level = 1; level <= reported.lastUnlock; ++level)
            ASSERT_EQ(store.getInt("Level" + std::to_string(level)), 1) << "Level" << level;
        EXPECT_EQ(store.getInt("Level" + std::to_string(reported.lastUnlock + 2)), 0);
        reported.coins = coins;
        for (int level = reported.lastUnlock + 1; store.getInt("Level" + std::to_string(level)) == 1; ++level)
            reported.lastUnlock = level;
    }
    EXPECT_GT(reported.coins, 0) << "no round got as far as a write";
}

struct DiskFailureCase {
    const char* name;
    bool writes;
    bool syncs;
};

// The disk stops writing in the middle of a run. The game goes on with the new values, the
// refusal is logged, and the next run starts from the state saved before it, in a
// database that is whole.
TEST(StoreDurability, KeepsThePreviousStateWhenTheDiskFails) {
    const DiskFailureCase cases[] = {
        {"writes fail", true, false},
        {"syncs fail", false, true},
        {"writes and syncs fail", true, true},
    };
    for (const DiskFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = databasePath(dir.path());
        FailingDisk disk;
        {
            test::ExpectLogError expected;   // till the store is closed on the failing disk
            SqliteStore store(SqliteStoreSettings{.databasePath = db});
            store.setInt("Coins", 100);
            store.setInt("Level1", 1);
            store.setString("lang", "de");

            test::LogRecorder log;
            disk.failWrites(c.writes);
            disk.failSyncs(c.syncs);
            store.setInt("Coins", 150);
            store.setInt("Level2", 1);
            store.setString("lang", "fr");
            EXPECT_EQ(store.getInt("Coins"), 150) << "the run goes on with the change";
            EXPECT_EQ(store.getInt("Level2"), 1);
            EXPECT_EQ(store.getString("lang"), "fr");
            if (c.writes) {
                EXPECT_TRUE(log.contains("could not save Coins"));
            }
        }   // the game ends with the disk still failing
        EXPECT_GT(disk.refusedWrites() + disk.refusedSyncs(), 0) << "the disk was never asked to write";
        disk.failWrites(false);
        disk.failSyncs(false);

        SqliteStore next(SqliteStoreSettings{.databasePath = db});
        EXPECT_FALSE(anythingMovedAside(dir.path()));
        EXPECT_EQ(RawDatabase(db).queryText("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(next.getInt("Level1"), 1);
        if (c.writes) {
            EXPECT_EQ(next.getInt("Coins"), 100);
            EXPECT_EQ(next.getInt("Level2"), 0);
            EXPECT_EQ(next.getString("lang"), "de");
        } else {
            // A refused sync loses nothing a killed game would keep: the commits reached
            // the WAL, and only a power cut could take them.
            EXPECT_EQ(next.getInt("Coins"), 150);
            EXPECT_EQ(next.getString("lang"), "fr");
        }
    }
}

// The disk comes back within the run: the changes it refused are written with the next one.
TEST(StoreDurability, SavesTheRefusedChangesOnceTheDiskWritesAgain) {
    TempDir dir;
    const fs::path db = databasePath(dir.path());
    FailingDisk disk;
    {
        SqliteStore store(SqliteStoreSettings{.databasePath = db});
        store.setInt("Coins", 100);
        {
            test::ExpectLogError expected;
            disk.failWrites(true);
            store.setInt("Coins", 150);
            store.setInt("Level2", 1);
        }
        disk.failWrites(false);
        test::LogRecorder log;
        store.setString("lang", "fr");
        EXPECT_TRUE(log.contains("works again"));
    }
    SqliteStore next(SqliteStoreSettings{.databasePath = db});
    EXPECT_EQ(next.getInt("Coins"), 150);
    EXPECT_EQ(next.getInt("Level2"), 1);
    EXPECT_EQ(next.getString("lang"), "fr");
}

// A game started on a disk that refuses every write still opens the save it has: the
// progress reads as it was, and nothing is moved aside for a fault of the disk.
TEST(StoreDurability, OpensTheSaveOnADiskThatRefusesWrites) {
    TempDir dir;
    const fs::path db = databasePath(dir.path());
    {
        SqliteStore store(SqliteStoreSettings{.databasePath = db});
        store.setInt("Coins", 100);
        store.setInt("Level1", 1);
    }
    FailingDisk disk;
    disk.failWrites(true);
    disk.failSyncs(true);
    {
        test::ExpectLogError expected;
        SqliteStore store(SqliteStoreSettings{.databasePath = db});
        EXPECT_EQ(store.getInt("Coins"), 100);
        EXPECT_EQ(store.getInt("Level1"), 1);
        store.setInt("Coins", 175);
        EXPECT_EQ(store.getInt("Coins"), 175);
    }
    disk.failWrites(false);
    disk.failSyncs(false);
    EXPECT_FALSE(anythingMovedAside(dir.path()));
    SqliteStore next(SqliteStoreSettings{.databasePath = db});
    EXPECT_EQ(next.getInt("Coins"), 100);
}

}  // namespace
}  // namespace bayline::store
