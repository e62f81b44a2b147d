#pragma once
// Private to platform/store: move-only owners of SQLite connections and statements.
// Nothing outside this folder includes sqlite3.h.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace bayline::store::detail {

// "disk I/O error (code 522)"-style text for the log.
[[nodiscard]] inline std::string describe(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

class Database {
public:
    Database() = default;
    explicit Database(sqlite3* db) : db_(db) {}
    Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    Database& operator=(Database&& other) noexcept {
        if (this != &other) {
            close();
            db_ = std::exchange(other.db_, nullptr);
        }
        return *this;
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }

    // Returns the sqlite3_close code; SQLITE_BUSY means a statement outlived its connection,
    // which the owners below rule out by finalising statements first.
    int close() {
        const int code = db_ != nullptr ? sqlite3_close(db_) : SQLITE_OK;
        db_ = nullptr;
        return code;
    }
    [[nodiscard]] sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            finalize();
            stmt_ = std::exchange(other.stmt_, nullptr);
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { finalize(); }

    void finalize() {
        if (stmt_ != nullptr) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }
    [[nodiscard]] explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a use of it ends, so a read never keeps a snapshot open (which
// would stop WAL checkpoints) and a failed step never leaves the statement mid-run.
class StatementUse {
public:
    explicit StatementUse(const Statement& stmt) : stmt_(stmt.get()) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() { sqlite3_reset(stmt_); }

    void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
    // The text must outlive the step: nothing is copied.
    void bind(int index, std::string_view text) {
        // A default-constructed view has no data pointer, and a null pointer would bind NULL.
        const char* data = text.data() != nullptr ? text.data() : "";
        sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
    }
    [[nodiscard]] int step() { return sqlite3_step(stmt_); }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace bayline::store::detail
