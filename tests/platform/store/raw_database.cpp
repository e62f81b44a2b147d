/*
 * Owns one SQLite connection from constructor to destructor and runs plain SQL on it, reading at
 * most one row per query.
 */
#include "raw_database.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace bayline::test {

RawDatabase::RawDatabase(const std::filesystem::path& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path.string());
    }
}

RawDatabase::~RawDatabase() { sqlite3_close(db_); }

int RawDatabase::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

std::string RawDatabase::queryText(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    std::string text;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Column text is null for an SQL NULL, which then reads as "". The copy is needed because
        // finalizing the statement frees the text.
        text = value != nullptr ? value : "";
    }
    sqlite3_finalize(stmt);
    return text;
}

std::int64_t RawDatabase::dataVersion() { return std::stoll(queryText("PRAGMA data_version")); }

}  // namespace bayline::test
