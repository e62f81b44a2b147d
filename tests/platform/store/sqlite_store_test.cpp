/*
 * Checks the preference store through its own getters, through a second store on the same file,
 * and through other connections and processes that read or lock that file. The case tables hold
 * callbacks on PrefStore, so one case can run on an in-memory store and on a file. Failed writes
 * come from a RawDatabase that takes the write lock with BEGIN IMMEDIATE; after its ROLLBACK the
 * tests look at what the next set brings to the file. Each TempDir is declared before the stores
 * that use it, so they are destroyed before the folder object.
 */
#include "platform/store/sqlite_store.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/data_folder.hpp"
#include "probe_process.hpp"
#include "raw_database.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::store {
namespace {

using test::RawDatabase;
using test::TempDir;

// Each write against a held lock waits out the busy timeout before it fails, so 10 ms keeps the
// tests that provoke this short.
SqliteStoreSettings fileSettings(const TempDir& dir) {
    return SqliteStoreSettings{.databasePath = databasePath(dir.path()), .busyTimeoutMs = 10};
}

// Float == would take 0.f and -0.f as equal and a NaN as different from itself. The bits keep
// 0x00000000 and 0x80000000 apart and match a NaN with its own copy.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct ReadCase {
    const char* name;
    std::function<void(PrefStore&)> write;
    std::int32_t expectedInt;
    float expectedFloat;
    std::string expectedString;
};

// Each case is read back from key "k" with all three getters, so a value left over from an earlier
// type shows up. The last case writes only "k2" and "K": a key has to match in full and in case.
const std::vector<ReadCase>& readCases() {
    static const std::vector<ReadCase> cases{
        {"never written", [](PrefStore&) {}, 0, 0.f, ""},
        {"int", [](PrefStore& s) { s.setInt("k", 42); }, 42, 0.f, ""},
        {"float", [](PrefStore& s) { s.setFloat("k", 2.5f); }, 0, 2.5f, ""},
        {"string", [](PrefStore& s) { s.setString("k", "de"); }, 0, 0.f, "de"},
        {"int replaced by string", [](PrefStore& s) { s.setInt("k", 7); s.setString("k", "x"); }, 0, 0.f, "x"},
        {"string replaced by float", [](PrefStore& s) { s.setString("k", "x"); s.setFloat("k", 1.5f); }, 0, 1.5f, ""},
        {"float replaced by int", [](PrefStore& s) { s.setFloat("k", 1.5f); s.setInt("k", -3); }, -3, 0.f, ""},
        {"other keys untouched", [](PrefStore& s) { s.setInt("k2", 9); s.setString("K", "upper"); }, 0, 0.f, ""},
    };
    return cases;
}

// A key reads only under the type it was last set with; every other read gives the zero
// value, and this holds the same after a restart as within the run, and in the in-memory
// store that test fixtures use.
TEST(SqliteStore, ReadsTheLastTypeSetAndZeroForEveryOtherType) {
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto expectReads = [&](const PrefStore& s) {
            EXPECT_EQ(s.getInt("k"), c.expectedInt);
            EXPECT_EQ(bits(s.getFloat("k")), bits(c.expectedFloat));
            EXPECT_EQ(s.getString("k"), c.expectedString);
        };
        {
            // Without a database path the store lives in memory, and it must pass the same checks
            // as the file.
            SqliteStore memory(SqliteStoreSettings{});
            c.write(memory);
            expectReads(memory);
        }
        {
            // This store is gone before the next one opens, so what the next one reads can only
            // come from the file.
            SqliteStore store(fileSettings(dir));
            c.write(store);
            expectReads(store);
        }
        SqliteStore reopened(fileSettings(dir));
        expectReads(reopened);
    }
}

TEST(SqliteStore, KeepsEveryValueBitForBitAcrossARestart) {
    const std::vector<std::int32_t> ints{std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), -1, 1400};
    // Values that a detour through short decimal text, or a flush of tiny numbers to zero, would
    // change: 0.1f and a third have no short exact decimal form, and denorm_min is the smallest
    // float above zero.
    const std::vector<float> floats{0.1f,
                                    -0.f,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    1.f / 3.f};
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after "a". The 100,000-character string is longer than SQLite's largest page of 65,536
    // bytes, so it cannot fit in one.
    const std::vector<std::string> strings{"", "zh-Hans", "हिन्दी", std::string("a\0b", 3),
                                           std::string(100000, 'x')};
    TempDir dir;
    {
        SqliteStore store(fileSettings(dir));
        for (std::size_t i = 0; i < ints.size(); ++i) store.setInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) store.setString("s" + std::to_string(i), strings[i]);
    }
    SqliteStore store(fileSettings(dir));
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.getInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compared by bits, since -0.f coming back as 0.f would pass a plain ==.
        EXPECT_EQ(bits(store.getFloat("f" + std::to_string(i))), bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.getString("s" + std::to_string(i)), strings[i]) << "string " << i;
    }
}

TEST(SqliteStore, OpensTheFileInWriteAheadLogMode) {
    TempDir dir;
    SqliteStore store(fileSettings(dir));
    // WAL mode is recorded in the file, so a separate connection reports it without having set it.
    RawDatabase raw(databasePath(dir.path()));
    EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
}

struct RepeatCase {
    const char* name;
    std::function<void(PrefStore&)> first;
    std::function<void(PrefStore&)> second;
    // Whether the second set has to reach the database.
    bool writes;
};

// Components set some values every frame; only a real change may reach the database.
// SQLite itself skips rewriting an identical row, so the page count cannot tell; a write
// lock held by another connection can: any statement the store runs fails and is logged.
TEST(SqliteStore, UsesTheDatabaseOnlyWhenASetChangesTheValue) {
    // NaN differs from itself under ==, so a store that compared floats that way would write an
    // unchanged NaN again on every set.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<RepeatCase> cases{
        {"same int", [](PrefStore& s) { s.setInt("k", 5); }, [](PrefStore& s) { s.setInt("k", 5); }, false},
        {"other int", [](PrefStore& s) { s.setInt("k", 5); }, [](PrefStore& s) { s.setInt("k", 6); }, true},
        {"same string", [](PrefStore& s) { s.setString("k", "fr"); }, [](PrefStore& s) { s.setString("k", "fr"); },
         false},
        {"same NaN", [=](PrefStore& s) { s.setFloat("k", nan); }, [=](PrefStore& s) { s.setFloat("k", nan); }, false},
        {"zero to negative zero", [](PrefStore& s) { s.setFloat("k", 0.f); },
         [](PrefStore& s) { s.setFloat("k", -0.f); }, true},
        {"int zero to float zero", [](PrefStore& s) { s.setInt("k", 0); }, [](PrefStore& s) { s.setFloat("k", 0.f); },
         true},
        {"same value on another key", [](PrefStore& s) { s.setInt("k", 5); }, [](PrefStore& s) { s.setInt("j", 5); },
         true},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SqliteStore store(fileSettings(dir));
        // Runs before the lock is taken, so the starting value is saved normally and only the
        // second set can fail.
        c.first(store);
        RawDatabase other(databasePath(dir.path()));
        // BEGIN IMMEDIATE takes the write lock at once, without changing anything. The 0 is
        // SQLITE_OK.
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);
        {
            test::ExpectLogError expected;
            test::LogRecorder log;
            c.second(store);
            // Checks both directions: setting 5 and then 6 must log a failed save, and setting 5
            // twice must log none.
            EXPECT_EQ(log.contains("could not save"), c.writes);
        }
        ASSERT_EQ(other.exec("ROLLBACK"), 0);
    }
}

// Write-through: another process sees each change while the game still runs, with no
// flush and no close in between.
TEST(SqliteStore, CommitsEachChangeBeforeTheSetReturns) {
    TempDir dir;
    const std::string path = databasePath(dir.path()).string();
    SqliteStore store(fileSettings(dir));
    store.setInt("Coins", 1400);
    EXPECT_EQ(test::probeOutput({"get-int", path, "Coins"}), "1400");
    // A second change shows that the commit is not special to the first write after opening. The
    // store stays open while the probe reads.
    store.setInt("Coins", 1500);
    EXPECT_EQ(test::probeOutput({"get-int", path, "Coins"}), "1500");
}

TEST(SqliteStore, DeleteAllErasesEveryKeyForThisRunAndTheNext) {
    TempDir dir;
    {
        SqliteStore store(fileSettings(dir));
        store.setInt("FirstRun", 3);
        store.setFloat("Volume", 1.f);
        store.setString("lang", "de");
        store.deleteAll();
        EXPECT_EQ(store.getInt("FirstRun"), 0);
        EXPECT_EQ(store.getFloat("Volume"), 0.f);
        EXPECT_EQ(store.getString("lang"), "");
        // If the wipe reached the file after this set instead of before it, the reopened store
        // below would read 0 for Coins.
        store.setInt("Coins", 1400);  // the store stays usable after the wipe
    }
    SqliteStore store(fileSettings(dir));
    EXPECT_EQ(store.getInt("FirstRun"), 0);
    EXPECT_EQ(store.getFloat("Volume"), 0.f);
    EXPECT_EQ(store.getString("lang"), "");
    EXPECT_EQ(store.getInt("Coins"), 1400);
}

// Another process holds the write lock (a second copy of the game, a tool): the write
// fails after the busy timeout. The game keeps the value and nothing is lost once the
// lock is gone, even if the game only sets the same value again.
TEST(SqliteStore, KeepsAValueWhoseWriteFailedAndSavesItWithTheNextChange) {
    TempDir dir;
    SqliteStore store(fileSettings(dir));
    store.setInt("Coins", 1);
    RawDatabase other(databasePath(dir.path()));
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);
    {
        test::ExpectLogError expected;
        test::LogRecorder log;
        // Two keys of different types fail in a row, so the store has to remember more than the
        // last failure.
        store.setInt("Coins", 2);
        store.setString("lang", "de");
        EXPECT_EQ(store.getInt("Coins"), 2);
        EXPECT_EQ(store.getString("lang"), "de");
        ASSERT_FALSE(log.messages.empty());
        EXPECT_EQ(log.messages.front().level, log::Level::Error);
        EXPECT_TRUE(log.contains("could not save Coins")) << log.messages.front().text;
        EXPECT_TRUE(log.contains(databasePath(dir.path()).string()));
    }
    ASSERT_EQ(other.exec("ROLLBACK"), 0);
    // Memory already holds 2 while the file still holds 1. A store that only compared with memory
    // would skip this set and leave the 1 in the file.
    store.setInt("Coins", 2);
    EXPECT_EQ(test::probeOutput({"get-int", databasePath(dir.path()).string(), "Coins"}), "2");
    SqliteStore second(fileSettings(dir));
    // lang was not set again after the lock went away, so finding it here shows that the set of
    // Coins carried the other pending value along.
    EXPECT_EQ(second.getString("lang"), "de");
}

TEST(SqliteStore, RepeatsAFailedDeleteAllBeforeTheNextChange) {
    TempDir dir;
    SqliteStore store(fileSettings(dir));
    store.setInt("Coins", 1400);
    store.setString("lang", "de");
    RawDatabase other(databasePath(dir.path()));
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);
    {
        test::ExpectLogError expected;
        test::LogRecorder log;
        // Fails on the lock, so the file still holds Coins and lang at this point.
        store.deleteAll();
        EXPECT_TRUE(log.contains("could not delete every key"));
    }
    ASSERT_EQ(other.exec("ROLLBACK"), 0);
    // The order matters: the pending wipe has to run before this value is written, or it would
    // erase FirstRun too. If it did not run at all, the second store would still read 1400 for
    // Coins.
    store.setInt("FirstRun", 3);
    SqliteStore second(fileSettings(dir));
    EXPECT_EQ(second.getInt("Coins"), 0);
    EXPECT_EQ(second.getString("lang"), "");
    EXPECT_EQ(second.getInt("FirstRun"), 3);
}


// A browser keeps the database in memory and copies it out after each commit: the hook
// runs once the change is in the file, for every commit, and for nothing that wrote
// nothing or failed.
TEST(SqliteStore, CallsTheCommitHookOnceTheFileHoldsEachChange) {
    TempDir dir;
    // Expected course: 1 after opening, 2 after Coins is set to 5, still 2 after the repeated set
    // and the failed one, 3 after lang, 4 after deleteAll.
    int commits = 0;
    std::string coinsSeenByHook;
    SqliteStoreSettings settings = fileSettings(dir);
    // The hook asks another process for Coins, so it sees what is in the file and not what the
    // store holds in memory. The variables it captures by reference are declared before the store
    // and so outlive it.
    settings.afterCommit = [&] {
        ++commits;
        if (std::filesystem::exists(databasePath(dir.path())))
            coinsSeenByHook = test::probeOutput({"get-int", databasePath(dir.path()).string(), "Coins"});
    };
    SqliteStore store(settings);
    EXPECT_EQ(commits, 1) << "opening creates the file";
    store.setInt("Coins", 5);
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(coinsSeenByHook, "5");
    store.setInt("Coins", 5);
    EXPECT_EQ(commits, 2) << "a set to the same value writes nothing";

    RawDatabase other(databasePath(dir.path()));
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);
    {
        test::ExpectLogError expected;
        store.setInt("Coins", 6);
    }
    EXPECT_EQ(commits, 2) << "a failed write committed nothing";
    ASSERT_EQ(other.exec("ROLLBACK"), 0);
    // Two values reach the file here, the pending 6 and the new lang, but the count rises only
    // from 2 to 3: both go in one commit.
    store.setString("lang", "de");
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(coinsSeenByHook, "6") << "the retried change is in the file too";
    store.deleteAll();
    EXPECT_EQ(commits, 4);
}

}  // namespace
}  // namespace bayline::store
