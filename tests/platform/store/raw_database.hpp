#pragma once
// Direct SQLite access for the store's own tests: shaping damaged files and watching the
// database from a second connection, as another process would.
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace bayline::test {

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs SQL; returns the SQLite result code.
    int exec(const std::string& sql);
    // The first column of the first row, as text ("" when there is no row).
    [[nodiscard]] std::string queryText(const std::string& sql);
    // Changes whenever another connection commits a write to the file.
    [[nodiscard]] std::int64_t dataVersion();

private:
    sqlite3* db_ = nullptr;
};

}  // namespace bayline::test
