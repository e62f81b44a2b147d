// The saved-state database opened from whatever bytes are on disk (an old, edited, damaged
// or foreign file, with or without a WAL left by a killed run). It must open, or be moved
// aside for an empty store; and a change the store accepted must be there the next run.
#include "fuzz_support.hpp"
#include "fuzz_targets.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/store/data_folder.hpp"
#include "platform/store/sqlite_store.hpp"

namespace bayline::fuzz {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string storeInput(const std::string& database, const std::string& wal) {
    const auto n = static_cast<std::uint32_t>(database.size());
    std::string input(4, '\0');
    for (int i = 0; i < 4; ++i) input[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    return input + database + wal;
}

}  // namespace

int savedState(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = scratch() / "store";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path db = store::databasePath(folder);
    std::uint32_t dbSize = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) dbSize |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    const std::size_t rest = size > 4 ? size - 4 : 0;
    const std::size_t dbBytes = std::min<std::size_t>(dbSize, rest);
    if (dbBytes > 0) writeFile(db, data + 4, dbBytes);
    if (rest > dbBytes) writeFile(fs::path(db) += "-wal", data + 4 + dbBytes, rest - dbBytes);

    std::int32_t coins = 0;
    bool kept = false;
    {
        store::SqliteStore saved(store::SqliteStoreSettings{.databasePath = db, .busyTimeoutMs = 0});
        coins = saved.getInt("Coins") + 25;
        (void)saved.getFloat("Volume");
        (void)saved.getString("lang");
        saved.setInt("Coins", coins);
        saved.setString("lang", "de");
        kept = saved.persistent();
    }
    store::SqliteStore next(store::SqliteStoreSettings{.databasePath = db, .busyTimeoutMs = 0});
    if (kept && (next.getInt("Coins") != coins || next.getString("lang") != "de")) std::abort();
    return 0;
}

void writeStoreSeeds(const fs::path& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path work = scratch() / "seeds";
    auto save = [&](const char* name, const std::string& database, const std::string& wal) {
        std::ofstream(out / name, std::ios::binary) << storeInput(database, wal);
    };
    auto fill = [](PrefStore& s) {
        s.setInt("FirstRun", 3);
        s.setInt("Coins", 1400);
        s.setInt("CurrentLevel", 4);
        for (int i = 1; i <= 5; ++i) s.setInt("Level" + std::to_string(i), 1);
        s.setFloat("Volume", 0.5f);
        s.setString("lang", "es");
    };
    for (const bool open : {false, true}) {
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        const fs::path db = store::databasePath(work);
        auto s = std::make_unique<store::SqliteStore>(store::SqliteStoreSettings{.databasePath = db});
        fill(*s);
        if (!open) s.reset();   // closed: the WAL went into the file
        // Open: as a killed run leaves it, the latest changes only in the WAL.
        save(open ? "killed_with_wal" : "closed_save", readFile(db), readFile(fs::path(db) += "-wal"));
    }
    save("empty", "", "");
    save("not_a_database", "SQLite format 3", "");
}

}  // namespace bayline::fuzz
