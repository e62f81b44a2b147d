// Test helper run as a separate process against a store file.
//   store_probe get-int PATH KEY   prints the int stored under KEY
//   store_probe stream PATH        sets Stream<i> = i and Counter = i for i = 0, 1, ... and
//                                  prints i once both writes have returned without an error
//   store_probe progress PATH      plays on from the saved progress as the game writes it:
//                                  every step earns 25 "Coins", every third step also
//                                  unlocks the next level ("Level<n>" = 1). Prints
//                                  "coins C" or "unlock N coins C" once the step's writes
//                                  have returned without an error.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/sqlite_store.hpp"

namespace {

int nextLockedLevel(const bayline::PrefStore& store) {
    int n = 1;
    while (store.getInt("Level" + std::to_string(n)) == 1) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bayline;
    if (argc < 3) return 2;
    log::setStderrEnabled(false);
    bool failed = false;
    auto sink = log::addSink([&](const log::Message& m) {
        if (m.level == log::Level::Error) {
            failed = true;
            std::fprintf(stderr, "%s\n", m.text.c_str());
        }
    });
    store::SqliteStore store(store::SqliteStoreSettings{.databasePath = argv[2], .busyTimeoutMs = 2000});
    if (std::strcmp(argv[1], "get-int") == 0 && argc == 4) {
        std::printf("%d\n", store.getInt(argv[3]));
        return failed ? 1 : 0;
    }
    if (std::strcmp(argv[1], "stream") == 0) {
        for (int i = 0; !failed; ++i) {
            store.setInt("Stream" + std::to_string(i), i);
            store.setInt("Counter", i);
            if (failed) break;
            // Unbuffered write: the parent sees each value the moment it is committed.
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        return 1;
    }
    if (std::strcmp(argv[1], "progress") == 0) {
        int coins = store.getInt("Coins");
        int level = nextLockedLevel(store);
        for (int step = 1; !failed; ++step) {
            const bool unlock = step % 3 == 0;
            if (unlock) store.setInt("Level" + std::to_string(level), 1);
            coins += 25;
            store.setInt("Coins", coins);
            if (failed) break;
            if (unlock) std::printf("unlock %d coins %d\n", level++, coins);
            else std::printf("coins %d\n", coins);
            std::fflush(stdout);
        }
        return 1;
    }
    return 2;
}
