// A damaged or unusable save must never stop the game: the file is moved aside for
// inspection and the game starts on an empty store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "probe_process.hpp"
#include "raw_database.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::store {
namespace {

namespace fs = std::filesystem;
using test::RawDatabase;
using test::TempDir;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The caller's fixed seed gives the same bytes on each run, so a failing case can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(gen() & 0xff);
    return bytes;
}

// += extends the file name itself, so state.db becomes state.db-wal; the / operator would name a
// child of it instead.
fs::path withSuffix(fs::path path, const char* suffix) { return path += suffix; }

// Files moved aside, without their -wal/-shm companions.
std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Without the two suffix checks, one database moved aside together with its WAL would
        // count as two.
        if (name.starts_with("state.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

void writeGoodStore(const fs::path& db, int keys) {
    SqliteStore store(SqliteStoreSettings{.databasePath = db});
    for (int i = 0; i < keys; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& db)> damage;
    bool companionWal = false;  // the damage left a -wal file beside the database
};

// The cases go from contents that SQLite cannot read, through well-formed databases with the wrong
// tables or version, to a path that is no file at all.
const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases{
        {"random bytes with a WAL",
         [](const fs::path& db) {
             writeBytes(db, randomBytes(8192, 1));
             writeBytes(withSuffix(db, "-wal"), randomBytes(4096, 2));
         },
         true},
        // Pages the table's b-tree points to are gone: the header still reads fine, only the
        // integrity check finds it.
        {"truncated",
         [](const fs::path& db) {
             // 2000 values of 40 bytes are at least 80,000 bytes, so the table spans many pages
             // and cutting the file to a third removes a good part of them.
             writeGoodStore(db, 2000);
             fs::resize_file(db, fs::file_size(db) / 3);
         }},
        {"wrong table",
         [](const fs::path& db) {
             RawDatabase raw(db);
             // Version 1 and a table called prefs must not be enough to be accepted. The Coins row
             // makes a wrong acceptance visible, since the test expects getInt("Coins") to give 0.
             raw.exec("CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('Coins', '5');"
                      "PRAGMA user_version = 1;");
         }},
        {"no table",
         [](const fs::path& db) {
             RawDatabase raw(db);
             raw.exec("PRAGMA user_version = 1;");
         }},
        {"another program's database",
         [](const fs::path& db) {
             RawDatabase raw(db);
             // user_version stays at 0 here, as in a brand-new file, so the version alone cannot
             // tell this database from an empty one.
             raw.exec("CREATE TABLE scores(name TEXT, points INTEGER);");
         }},
        {"newer schema",
         [](const fs::path& db) {
             // The store is sound apart from its version, and key0 really holds a value; the later
             // check for "" shows that none of it was read.
             writeGoodStore(db, 1);
             RawDatabase raw(db);
             raw.exec("PRAGMA user_version = 9;");
         }},
        {"a folder in its place", [](const fs::path& db) { fs::create_directory(db); }},
    };
    return cases;
}

TEST(StoreRecovery, MovesAnUnusableDatabaseAsideAndStartsEmpty) {
    // regex_match needs the whole name to fit, so anything after the six digits fails. That holds
    // because each case has a folder of its own, with no earlier copy to avoid.
    const std::regex asideName(R"(state\.db\.corrupt-\d{8}-\d{6})");
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = databasePath(dir.path());
        c.damage(db);
        const bool isFile = fs::is_regular_file(db);
        // Read before the store opens, because afterwards a fresh database stands at this path. A
        // folder has no bytes to compare.
        const std::string original = isFile ? readBytes(db) : "";
        const std::string originalWal = c.companionWal ? readBytes(withSuffix(db, "-wal")) : "";
        {
            test::ExpectLogError expected;
            // Has to exist before the store, since the message is logged while the store opens.
            test::LogRecorder log;
            SqliteStore store(SqliteStoreSettings{.databasePath = db});
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.getString("key0"), "");
            EXPECT_EQ(store.getInt("Coins"), 0);

            const auto aside = movedAside(dir.path());
            // An ASSERT, because the lines below index aside[0].
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
            if (isFile) {
                // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw
                // bytes, as EXPECT_EQ would.
                EXPECT_TRUE(readBytes(aside[0]) == original) << "the moved file differs from the damaged one";
            }
            if (c.companionWal) {
                EXPECT_TRUE(readBytes(withSuffix(aside[0], "-wal")) == originalWal) << "the WAL was not moved along";
            }

            ASSERT_FALSE(log.messages.empty());
            // The very first message has to name both the old path and the new one, so that a
            // player's log tells where the save went.
            const log::Message& m = log.messages.front();
            EXPECT_EQ(m.level, log::Level::Error);
            EXPECT_NE(m.text.find(db.string()), std::string::npos) << m.text;
            EXPECT_NE(m.text.find(aside[0].string()), std::string::npos) << m.text;
            // Goes into the replacement database, and the store opened after this block must find
            // it there.
            store.setInt("Coins", 7);
        }
        // The new database is healthy: it opens without any error and kept the change.
        SqliteStore reopened(SqliteStoreSettings{.databasePath = db});
        EXPECT_EQ(reopened.getInt("Coins"), 7);
        // Still one: opening the replacement moved nothing further aside.
        EXPECT_EQ(movedAside(dir.path()).size(), 1u);
    }
}

// The names carry the time only to the second, so two moves within one second compete for the same
// name. If the clock ticks in between, the names differ anyway and the count is still 2.
TEST(StoreRecovery, KeepsBothCopiesWhenTheSaveIsDamagedTwiceInOneSecond) {
    TempDir dir;
    const fs::path db = databasePath(dir.path());
    test::ExpectLogError expected;
    writeBytes(db, randomBytes(4096, 3));
    { SqliteStore store(SqliteStoreSettings{.databasePath = db}); }
    // Overwrites the fresh database that the first open created, with other bytes than before.
    writeBytes(db, randomBytes(4096, 4));
    { SqliteStore store(SqliteStoreSettings{.databasePath = db}); }
    EXPECT_EQ(movedAside(dir.path()).size(), 2u);
}

TEST(StoreRecovery, RunsFromMemoryWhenNoDatabaseCanBeCreated) {
    TempDir dir;
    // A regular file stands where the path needs a folder, so creating state.db below it fails for
    // any user, root included.
    writeBytes(dir.path() / "blocker", "not a folder");
    test::ExpectLogError expected;
    test::LogRecorder log;
    SqliteStore store(SqliteStoreSettings{.databasePath = dir.path() / "blocker" / "state.db"});
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.contains("will not be kept"));
    store.setInt("Coins", 1400);
    store.setString("lang", "es");
    EXPECT_EQ(store.getInt("Coins"), 1400);
    EXPECT_EQ(store.getString("lang"), "es");
}

// The game can be killed at any moment (task manager, power button, crash). Every value
// the writer reported as committed must be there afterwards, in a database that passes its
// integrity check (a failing one would be moved aside and logged as an error here).
TEST(StoreRecovery, LosesNoCommittedWriteWhenTheWriterIsKilled) {
    TempDir dir;
    const fs::path db = databasePath(dir.path());
    std::random_device seed;
    // The kill point differs from run to run; the trace below prints it, so a failure shows how
    // many values had been read.
    std::mt19937 gen(seed());
    for (int round = 0; round < 3; ++round) {
        const int killAfter = std::uniform_int_distribution<int>(1, 400)(gen);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfter));
        std::vector<int> reported;
        // The rounds share one database, so the second and third writers start on a file that a
        // killed one left behind.
        test::ProbeProcess writer({"stream", db.string()});
        while (static_cast<int>(reported.size()) < killAfter) {
            const auto line = writer.readLine();
            // When this fails the test returns at once, and the destructor of writer reaps the
            // process.
            ASSERT_TRUE(line.has_value()) << "the writer stopped by itself";
            reported.push_back(std::stoi(*line));
        }
        writer.kill(SIGKILL);
        // Values already in the pipe were committed before the kill landed.
        while (const auto line = writer.readLine()) reported.push_back(std::stoi(*line));
        const int status = writer.wait();
        // Had the writer ended by itself, the round would say nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status));

        SqliteStore store(SqliteStoreSettings{.databasePath = db});
        EXPECT_EQ(RawDatabase(db).queryText("PRAGMA integrity_check"), "ok");
        for (const int i : reported) ASSERT_EQ(store.getInt("Stream" + std::to_string(i)), i);
        // At least, not equal: the kill can land after a commit but before its line is printed.
        // With 120 as the last line read, a Counter of 121 is fine.
        EXPECT_GE(store.getInt("Counter"), reported.back());
        EXPECT_TRUE(movedAside(dir.path()).empty());
    }
}

}  // namespace
}  // namespace bayline::store
