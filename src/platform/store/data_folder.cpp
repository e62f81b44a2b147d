/*
 * Picks the data folder from the flag, the environment or the password database, without creating
 * it or checking that it exists.
 */
#include "platform/store/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace bayline::store {
namespace {

std::filesystem::path homeFolder() {
    // An empty HOME counts as missing; it would otherwise give a relative path.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // HOME can be missing under some service managers; the password database still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null found means no such user. pw_dir points into buffer, so it is
    // copied into the returned path before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return ".";
}

}  // namespace

std::filesystem::path defaultDataFolder(const std::optional<std::filesystem::path>& dataDirFlag) {
    // Used as given, with no "bayline" added.
    if (dataDirFlag && !dataDirFlag->empty()) return *dataDirFlag;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
        const std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "bayline";
    }
    return homeFolder() / ".local" / "share" / "bayline";
}

std::filesystem::path databasePath(const std::filesystem::path& folder) { return folder / "state.db"; }

}  // namespace bayline::store
