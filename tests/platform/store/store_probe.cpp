// Test helper run as a separate process against a store file.
//   store_probe get-int PATH KEY   prints the int stored under KEY
//   store_probe stream PATH        sets Stream<i> = i and Counter = i for i = 0, 1, ... and
//                                  prints i once both writes have returned without an error
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/sqlite_store.hpp"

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
    return 2;
}
