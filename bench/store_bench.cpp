// The saved-state store against SQLite used directly, in the same run, on the same disk,
// with the same pragmas: what the in-memory map and the change check cost or save per call.
//   BM_StoreSetChanged / BM_RawUpsert    a set that changes the value (one commit each)
//   BM_StoreSetSame                      a set to the value already held (per-frame writes)
//   BM_StoreGet / BM_RawSelect           a read of one key
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "ratio_report.hpp"

namespace {

namespace fs = std::filesystem;

// Owns one fresh directory for the length of a benchmark. Each benchmark declares it before the
// store or connection that uses it, so reverse destruction order closes the database before its
// directory is removed.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "bayline-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place and creates the directory, so the
        // string must be writable and names the real path only after the call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a filesystem failure in ec; an exception leaving a
        // destructor would end the program.
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same directory a second time, perhaps while the other still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] fs::path database() const { return bayline::store::databasePath(path_); }

private:
    fs::path path_;
};

// The store's table and pragmas, reached without the store.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& path) {
        sqlite3_open(path.c_str(), &db_);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
        // Both statements are prepared after the table exists, since SQLite resolves table names
        // when preparing. They are then reused, so the timed loops pay for no SQL parsing.
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
    }
    ~RawDatabase() {
        // Statements go before the connection, because sqlite3_close refuses with SQLITE_BUSY
        // while one is still open.
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void setInt(const char* key, std::int32_t value) {
        // SQLITE_STATIC lets SQLite read the caller's bytes without copying them, so key must stay
        // valid through the step. The temporary strings in the filling loops do, as they live to
        // the end of the call expression.
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, value);
        if (sqlite3_step(upsert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        // A stepped statement must be reset before it can be bound again on the next call.
        sqlite3_reset(upsert_);
    }
    [[nodiscard]] std::int32_t getInt(const char* key) {
        sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
        std::int32_t value = 0;
        // Columns count from 0, so 1 is value and 0 is type. A missing key yields no row and the
        // result stays 0. The column is read before the reset, which ends the row.
        if (sqlite3_step(select_) == SQLITE_ROW) value = sqlite3_column_int(select_, 1);
        sqlite3_reset(select_);
        return value;
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

// A store as a player's save would fill it: the garage writes about a hundred keys.
void fillLikeASave(bayline::PrefStore& store) {
    // Stores Key0 to Key99, so the timed key sits among a hundred others. The raw benchmarks
    // repeat this loop to hold the same rows.
    for (int i = 0; i < 100; ++i) store.setInt("Key" + std::to_string(i), i);
}

void BM_StoreSetChanged(benchmark::State& state) {
    TempFolder dir;
    bayline::store::SqliteStore store(bayline::store::SqliteStoreSettings{.databasePath = dir.database()});
    fillLikeASave(store);
    std::int32_t coins = 0;
    // The increment comes before the call, so the values run 1, 2, 3 and none equals the one
    // already held.
    for (auto _ : state) store.setInt("Coins", ++coins);
}
BENCHMARK(BM_StoreSetChanged);

void BM_RawUpsert(benchmark::State& state) {
    TempFolder dir;
    RawDatabase raw(dir.database());
    for (int i = 0; i < 100; ++i) raw.setInt(("Key" + std::to_string(i)).c_str(), i);
    std::int32_t coins = 0;
    for (auto _ : state) raw.setInt("Coins", ++coins);
}
BENCHMARK(BM_RawUpsert);

void BM_StoreSetSame(benchmark::State& state) {
    TempFolder dir;
    bayline::store::SqliteStore store(bayline::store::SqliteStoreSettings{.databasePath = dir.database()});
    fillLikeASave(store);
    store.setInt("Coins", 1400);
    // The untimed call above has already stored 1400, so no timed call changes the value.
    for (auto _ : state) store.setInt("Coins", 1400);
}
BENCHMARK(BM_StoreSetSame);

void BM_StoreGet(benchmark::State& state) {
    TempFolder dir;
    bayline::store::SqliteStore store(bayline::store::SqliteStoreSettings{.databasePath = dir.database()});
    fillLikeASave(store);
    store.setInt("Coins", 1400);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("Coins"));
}
BENCHMARK(BM_StoreGet);

void BM_RawSelect(benchmark::State& state) {
    TempFolder dir;
    RawDatabase raw(dir.database());
    for (int i = 0; i < 100; ++i) raw.setInt(("Key" + std::to_string(i)).c_str(), i);
    raw.setInt("Coins", 1400);
    // DoNotOptimize keeps the compiler from dropping a read whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(raw.getInt("Coins"));
}
BENCHMARK(BM_RawSelect);

}  // namespace

int main(int argc, char** argv) {
    bayline::log::setStderrEnabled(false);  // the store logs each open
    // The names repeat the registered benchmark functions, so renaming one means changing it here
    // too. BM_StoreSetSame has no raw counterpart and is in neither pair.
    return bayline::bench::runWithRatios(argc, argv,
                                         {{"store set of a new value / raw SQLite upsert", "BM_StoreSetChanged", "BM_RawUpsert", 1.2},
                                          {"store get / raw SQLite select", "BM_StoreGet", "BM_RawSelect", 1.2}},
                                         {});
}
