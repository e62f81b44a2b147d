#pragma once
// The saved-state store: every key lives in memory for reads and in one SQLite database
// for the next run. Reads never touch the disk; a set that changes a value is committed at
// once as its own transaction, and a set to the value already held writes nothing, so
// components may set a value every frame. One thread only, like the frame loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/prefs.hpp"

namespace bayline::store {

struct SqliteStoreSettings {
    // The database file, usually databasePath(defaultDataFolder()); ":memory:" keeps
    // nothing after the store is destroyed (tests).
    std::filesystem::path databasePath = ":memory:";
    // How long a write waits for another process that holds the database (a second copy of
    // the game, a tool) before it counts as failed. Long waits would stall the frame.
    int busyTimeoutMs = 200;
    // Called after every transaction that changed the database and after opening it (which
    // may have created the file or moved a damaged one aside): where the files live in
    // memory, as in a browser, this is when they are copied out to lasting storage.
    std::function<void()> afterCommit = nullptr;
};

class SqliteStore final : public PrefStore {
public:
    // Never fails: a database that cannot be opened, is not a database or fails its
    // integrity check is moved aside as "<name>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and
    // -shm files) and the store starts empty on a new one. If even that cannot be created,
    // the store keeps values in memory for this run only. Each case is logged as an error.
    explicit SqliteStore(const SqliteStoreSettings& settings);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // A key held under another type reads as that type's zero value.
    [[nodiscard]] std::int32_t getInt(std::string_view key) const override;
    [[nodiscard]] bool contains(std::string_view key) const override;
    [[nodiscard]] float getFloat(std::string_view key) const override;
    [[nodiscard]] std::string getString(std::string_view key) const override;

    // A set under another type than the key holds replaces it with the new type. A write
    // that fails (disk error, database busy) is logged; the new value stays readable for
    // this run and is written again with the next change that succeeds.
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteAll() override;

    // False when no database could be opened or created and nothing will outlast this run.
    [[nodiscard]] bool persistent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bayline::store
