#pragma once
// Where the saved state lives on disk. The app resolves the folder once at start-up and
// hands databasePath(folder) to the store.
#include <filesystem>
#include <optional>

namespace bayline::store {

// The folder for the saved state and the log: the --data-dir value when one was given,
// else $XDG_DATA_HOME/bayline, else ~/.local/share/bayline. An empty or relative
// $XDG_DATA_HOME is ignored, as the XDG base-directory rules require.
[[nodiscard]] std::filesystem::path defaultDataFolder(
    const std::optional<std::filesystem::path>& dataDirFlag = std::nullopt);

// The database file inside a data folder.
[[nodiscard]] std::filesystem::path databasePath(const std::filesystem::path& folder);

}  // namespace bayline::store
