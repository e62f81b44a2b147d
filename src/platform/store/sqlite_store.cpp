#include "platform/store/sqlite_store.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/result.hpp"
#include "platform/store/sqlite_handles.hpp"

namespace bayline::store {
namespace {

namespace fs = std::filesystem;
using detail::Database;
using detail::describe;
using detail::Statement;
using detail::StatementUse;

// Version 1: one row per key, with the value's type beside it. Later versions add one
// migration step each in openDatabase(). No CHECK on the type: SQLite evaluates an IN-list
// CHECK through a temporary table on every upsert, which tripled the cost of a commit.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = R"sql(
BEGIN;
CREATE TABLE prefs(
    key   TEXT PRIMARY KEY NOT NULL,
    type  TEXT NOT NULL,  -- 'int', 'float' or 'string'; other rows are skipped on load
    value
) WITHOUT ROWID;
PRAGMA user_version = 1;
COMMIT;
)sql";

constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kSelectAll = "SELECT key, type, value FROM prefs";

using Value = std::variant<std::int32_t, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// Same type and bit-identical: a float set from 0.0 to -0.0 is a change worth keeping, and
// a NaN set again is not (NaN != NaN would otherwise write it every frame).
bool holdsSame(const Value& held, std::int32_t value) {
    const auto* v = std::get_if<std::int32_t>(&held);
    return v != nullptr && *v == value;
}
bool holdsSame(const Value& held, float value) {
    const auto* v = std::get_if<float>(&held);
    return v != nullptr && std::bit_cast<std::uint32_t>(*v) == std::bit_cast<std::uint32_t>(value);
}
bool holdsSame(const Value& held, std::string_view value) {
    const auto* v = std::get_if<std::string>(&held);
    return v != nullptr && *v == value;
}

std::string_view typeName(const Value& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

// An open database with its prepared statements.
struct Connection {
    Database db;
    Statement upsert;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    // Statements first: sqlite3_close refuses a connection that still has live statements.
    int close() {
        upsert.finalize();
        removeAll.finalize();
        begin.finalize();
        commit.finalize();
        rollback.finalize();
        return db.close();
    }
};

// Why a database could not be used. A busy or out-of-memory failure says nothing about the
// file, so the file is left where it is; anything else means the file itself is unusable.
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true;
};

bool fileAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT: return false;
        default: return true;
    }
}

OpenFailure failure(sqlite3* db, int code, std::string_view during) {
    return {std::string(during) + ": " + describe(db, code), fileAtFault(code)};
}

// The first column of every row of a query, as text.
std::variant<std::vector<std::string>, OpenFailure> queryColumn(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    const Statement stmt(raw);
    if (code != SQLITE_OK) return failure(db, code, sql);
    std::vector<std::string> rows;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    if (code != SQLITE_DONE) return failure(db, code, sql);
    return rows;
}

int prepare(sqlite3* db, std::string_view sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out = Statement(raw);
    return code;
}

std::optional<Value> rowValue(sqlite3_stmt* row, std::string_view key) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const std::string_view kind = type != nullptr ? type : "";
    if (kind == "int") {
        // An edited save can hold any 64-bit number; keep the nearest int the game can read.
        const std::int64_t wide = sqlite3_column_int64(row, 2);
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        if (wide < lo || wide > hi) {
            log::warn("store", "stored {} = {} does not fit a 32-bit int; reading it as {}", key, wide,
                      wide < lo ? lo : hi);
        }
        return static_cast<std::int32_t>(wide < lo ? lo : (wide > hi ? hi : wide));
    }
    // SQLite stores a NaN as NULL, which reads back here as 0.0.
    if (kind == "float") return static_cast<float>(sqlite3_column_double(row, 2));
    if (kind == "string") {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        const int bytes = sqlite3_column_bytes(row, 2);
        return std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes));
    }
    log::warn("store", "stored {} has unknown type '{}'; it reads as unset", key, kind);
    return std::nullopt;
}

void setCheckpointOnClose(sqlite3* db, bool enabled) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

// Reads every row into `values`; returns SQLITE_DONE on success.
int loadRows(sqlite3* db, ValueMap& values) {
    Statement select;
    if (const int code = prepare(db, kSelectAll, select); code != SQLITE_OK) return code;
    StatementUse rows(select);
    int code = SQLITE_OK;
    while ((code = rows.step()) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        if (keyText == nullptr) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        if (auto value = rowValue(rows.get(), key)) values.insert_or_assign(std::move(key), std::move(*value));
    }
    return code;
}

// Opens or creates the database at `path`, checks it and loads every row into `values`.
std::variant<Connection, OpenFailure> openDatabase(const std::string& path, int busyTimeoutMs,
                                                   ValueMap& values) {
    Connection conn;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    conn.db = Database(raw);  // even a failed open returns a handle that must be closed
    if (code != SQLITE_OK) return failure(raw, code, "open");
    sqlite3* db = conn.db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Closing the last connection normally checkpoints the WAL into the main file and
    // deletes it. A file that fails the checks below must be moved aside untouched, WAL
    // included, so that stays off until the checks have passed.
    setCheckpointOnClose(db, false);

    auto check = queryColumn(db, "PRAGMA integrity_check");
    if (auto* bad = std::get_if<OpenFailure>(&check)) return std::move(*bad);
    const auto& problems = std::get<std::vector<std::string>>(check);
    if (problems.size() != 1 || problems.front() != "ok") {
        return OpenFailure{"integrity check failed: " + (problems.empty() ? "no answer" : problems.front()),
                           true};
    }

    auto version = queryColumn(db, "PRAGMA user_version");
    if (auto* bad = std::get_if<OpenFailure>(&version)) return std::move(*bad);
    const auto& versionRows = std::get<std::vector<std::string>>(version);
    const int schema = versionRows.empty() ? 0 : std::atoi(versionRows.front().c_str());
    if (schema > kSchemaVersion) {
        return OpenFailure{"it was written by a newer version of the game (schema " + std::to_string(schema) +
                               ", this one reads up to " + std::to_string(kSchemaVersion) + ")",
                           true};
    }
    if (schema == 0) {
        auto objects = queryColumn(db, "SELECT name FROM sqlite_schema");
        if (auto* bad = std::get_if<OpenFailure>(&objects)) return std::move(*bad);
        if (!std::get<std::vector<std::string>>(objects).empty()) {
            return OpenFailure{"it holds tables that are not saved state", true};
        }
        if (code = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) {
            return failure(db, code, "creating the tables");
        }
    }

    // A table of the wrong shape (columns missing, no unique key on the key) fails to
    // prepare, before any value is trusted.
    if (code = prepare(db, kUpsert, conn.upsert); code != SQLITE_OK) return failure(db, code, "saved-state table");
    if (code = prepare(db, "DELETE FROM prefs", conn.removeAll); code != SQLITE_OK) {
        return failure(db, code, "saved-state table");
    }
    if (code = prepare(db, "BEGIN IMMEDIATE", conn.begin); code != SQLITE_OK) return failure(db, code, "BEGIN");
    if (code = prepare(db, "COMMIT", conn.commit); code != SQLITE_OK) return failure(db, code, "COMMIT");
    if (code = prepare(db, "ROLLBACK", conn.rollback); code != SQLITE_OK) return failure(db, code, "ROLLBACK");

    if (code = loadRows(db, values); code != SQLITE_DONE) {
        values.clear();
        return failure(db, code, "reading the saved state");
    }

    // Only now, with the file known to be ours and sound, is anything written to it: a file
    // that fails the checks above is moved aside with exactly the bytes it had.
    setCheckpointOnClose(db, true);
    // The pragma answers with the mode it really set: a file system without shared memory
    // keeps the rollback journal, which still works but blocks readers during writes.
    auto mode = queryColumn(db, "PRAGMA journal_mode=WAL");
    if (auto* bad = std::get_if<OpenFailure>(&mode)) return std::move(*bad);
    const auto& modeRows = std::get<std::vector<std::string>>(mode);
    const std::string modeName = modeRows.empty() ? "" : modeRows.front();
    if (modeName != "wal" && path != ":memory:") {
        log::warn("store", "{} runs in journal mode '{}' instead of WAL", path, modeName);
    }
    // NORMAL in WAL mode loses no committed write when the game is killed, only on power loss,
    // and costs a tenth of FULL per commit.
    if (code = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); code != SQLITE_OK) {
        return failure(db, code, "PRAGMA synchronous");
    }

    if (sqlite3_db_readonly(db, "main") == 1) {
        log::error("store", "{} is read-only; changes made in this run will not be kept", path);
    }
    return conn;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// Moves the database and its -wal/-shm companions to "<name>.corrupt-<time>", keeping them
// together so the moved copy can still be opened and examined. Returns the new path.
Result<fs::path> moveAside(const fs::path& path) {
    const std::string stem = ".corrupt-" + timestamp();
    fs::path aside = withSuffix(path, stem);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n) {
        aside = withSuffix(path, stem + "-" + std::to_string(n));
    }
    if (fs::exists(path, ec)) {
        fs::rename(path, aside, ec);
        if (ec) return Error{"could not move " + path.string() + " to " + aside.string() + ": " + ec.message()};
    }
    for (const std::string_view companion : {"-wal", "-shm"}) {
        const fs::path from = withSuffix(path, companion);
        if (!fs::exists(from, ec)) continue;
        // A stale WAL left beside a new database would be replayed into it.
        fs::rename(from, withSuffix(aside, companion), ec);
        if (ec) fs::remove(from, ec);
    }
    return aside;
}

}  // namespace

struct SqliteStore::Impl {
    std::string path_;
    int busyTimeoutMs_ = 0;
    std::function<void()> afterCommit_;
    ValueMap values_;
    std::optional<Connection> conn_;  // empty: this run keeps its values in memory only

    // Changes whose write failed. They are written again, in one transaction, with the next
    // change, so a busy moment costs no progress. Empty in normal play.
    std::set<std::string, std::less<>> unsaved_;
    bool wipeUnsaved_ = false;
    int failedWrites_ = 0;  // since the last write that succeeded; only the first is an error

    explicit Impl(const SqliteStoreSettings& settings)
        : path_(settings.databasePath.string()),
          busyTimeoutMs_(settings.busyTimeoutMs),
          afterCommit_(settings.afterCommit) {
        open();
        committed();
    }

    ~Impl() {
        if (!conn_) return;
        if (wipeUnsaved_ || !unsaved_.empty()) {
            if (const auto written = writeUnsaved(); !written) {
                log::error("store", "{} changes were not saved to {}: {}", unsaved_.size() + (wipeUnsaved_ ? 1 : 0),
                           path_, written.error());
            } else {
                committed();
            }
        }
        if (const int code = conn_->close(); code != SQLITE_OK) {
            log::error("store", "closing {}: {}", path_, describe(nullptr, code));
        }
    }

    [[nodiscard]] bool inMemory() const { return path_ == ":memory:"; }

    void committed() const {
        if (afterCommit_) afterCommit_();
    }

    void open() {
        if (!inMemory()) {
            std::error_code ec;
            fs::create_directories(fs::path(path_).parent_path(), ec);
        }
        auto opened = openDatabase(path_, busyTimeoutMs_, values_);
        if (auto* ready = std::get_if<Connection>(&opened)) {
            conn_ = std::move(*ready);
            log::info("store", "opened {} with {} keys", path_, values_.size());
            return;
        }
        const OpenFailure problem = std::get<OpenFailure>(std::move(opened));
        values_.clear();
        if (!problem.fileAtFault || inMemory()) {
            log::error("store", "could not open {}: {}; changes made in this run will not be kept", path_,
                       problem.reason);
            return;
        }
        const fs::path original(path_);
        std::error_code ec;
        const bool anything = fs::exists(original, ec) || fs::exists(withSuffix(original, "-wal"), ec);
        if (anything) {
            auto aside = moveAside(original);
            if (!aside) {
                log::error("store", "saved state {} is unusable ({}) and {}; changes made in this run will not be kept",
                           path_, problem.reason, aside.error());
                return;
            }
            log::error("store", "saved state {} is unusable ({}); moved it to {} and starting with an empty store",
                       path_, problem.reason, aside->string());
        }
        auto fresh = openDatabase(path_, busyTimeoutMs_, values_);
        if (auto* ready = std::get_if<Connection>(&fresh)) {
            conn_ = std::move(*ready);
            return;
        }
        values_.clear();
        log::error("store", "could not create saved state {}: {}; changes made in this run will not be kept", path_,
                   std::get<OpenFailure>(fresh).reason);
    }

    Result<void> stepOnce(const Statement& stmt) {
        StatementUse use(stmt);
        if (const int code = use.step(); code != SQLITE_DONE) return Error{describe(conn_->db.get(), code)};
        return {};
    }

    Result<void> upsertRow(const std::string& key, const Value& value) {
        StatementUse use(conn_->upsert);
        use.bind(1, key);
        use.bind(2, typeName(value));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            use.bind(3, static_cast<std::int64_t>(*i));
        } else if (const auto* f = std::get_if<float>(&value)) {
            use.bind(3, static_cast<double>(*f));  // every float is exact as a double
        } else {
            use.bind(3, std::string_view(std::get<std::string>(value)));
        }
        if (const int code = use.step(); code != SQLITE_DONE) return Error{describe(conn_->db.get(), code)};
        return {};
    }

    // One transaction: the pending delete-everything, then every unsaved_ key's current value.
    Result<void> writeUnsaved() {
        Result<void> result = stepOnce(conn_->begin);
        if (!result) return result;
        if (wipeUnsaved_) result = stepOnce(conn_->removeAll);
        for (auto it = unsaved_.begin(); result && it != unsaved_.end(); ++it) {
            result = upsertRow(*it, values_.find(*it)->second);
        }
        if (result) result = stepOnce(conn_->commit);
        if (!result && sqlite3_get_autocommit(conn_->db.get()) == 0) {
            (void)stepOnce(conn_->rollback);
        }
        return result;
    }

    // `what` completes "could not ...": "save Coins", "delete every key".
    void noteFailure(std::string_view what, const std::string& reason) {
        if (failedWrites_++ == 0) {
            log::error("store", "could not {} in {}: {}; the game goes on with the change and writes it "
                       "again with the next one", what, path_, reason);
        }
    }

    void noteSaved() {
        if (failedWrites_ == 0) return;
        log::info("store", "saving to {} works again after {} failed writes", path_, failedWrites_);
        failedWrites_ = 0;
    }

    void retryUnsaved(std::string_view what) {
        if (const auto written = writeUnsaved(); !written) {
            noteFailure(what, written.error());
            return;
        }
        unsaved_.clear();
        wipeUnsaved_ = false;
        noteSaved();
        committed();
    }

    template <typename T>
    void set(std::string_view key, T value) {
        auto it = values_.find(key);
        if (it != values_.end()) {
            if (holdsSame(it->second, value) && (unsaved_.empty() || !unsaved_.contains(key))) return;
            if constexpr (std::is_same_v<T, std::string_view>) {
                it->second = std::string(value);
            } else {
                it->second = value;
            }
        } else if constexpr (std::is_same_v<T, std::string_view>) {
            it = values_.emplace(std::string(key), std::string(value)).first;
        } else {
            it = values_.emplace(std::string(key), value).first;
        }
        if (!conn_) return;
        if (unsaved_.empty() && !wipeUnsaved_) {
            // Normal play: one upsert in autocommit mode is its own transaction.
            if (const auto written = upsertRow(it->first, it->second); !written) {
                unsaved_.insert(it->first);
                noteFailure(fmt::format("save {}", key), written.error());
            } else {
                noteSaved();
                committed();
            }
            return;
        }
        unsaved_.insert(it->first);
        retryUnsaved(fmt::format("save {}", key));
    }

    void deleteAll() {
        const bool nothingStored = values_.empty() && unsaved_.empty() && !wipeUnsaved_;
        values_.clear();
        unsaved_.clear();
        if (!conn_ || nothingStored) return;
        if (!wipeUnsaved_) {
            // A single DELETE is one transaction: a crash leaves all rows or none.
            if (const auto removed = stepOnce(conn_->removeAll); !removed) {
                wipeUnsaved_ = true;
                noteFailure("delete every key", removed.error());
            } else {
                noteSaved();
                committed();
            }
            return;
        }
        retryUnsaved("delete every key");
    }

    [[nodiscard]] bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    template <typename T>
    [[nodiscard]] T get(std::string_view key) const {
        const auto it = values_.find(key);
        if (it == values_.end()) return T{};
        const auto* value = std::get_if<T>(&it->second);
        return value != nullptr ? *value : T{};
    }
};

SqliteStore::SqliteStore(const SqliteStoreSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
SqliteStore::~SqliteStore() = default;

std::int32_t SqliteStore::getInt(std::string_view key) const { return impl_->get<std::int32_t>(key); }
float SqliteStore::getFloat(std::string_view key) const { return impl_->get<float>(key); }
std::string SqliteStore::getString(std::string_view key) const { return impl_->get<std::string>(key); }

void SqliteStore::setInt(std::string_view key, std::int32_t value) { impl_->set(key, value); }
void SqliteStore::setFloat(std::string_view key, float value) { impl_->set(key, value); }
void SqliteStore::setString(std::string_view key, std::string_view value) { impl_->set(key, value); }
void SqliteStore::deleteAll() { impl_->deleteAll(); }
bool SqliteStore::contains(std::string_view key) const { return impl_->contains(key); }

bool SqliteStore::persistent() const { return impl_->conn_.has_value() && !impl_->inMemory(); }

}  // namespace bayline::store
