#pragma once
// What makes two runs of the same input play the same: the same program and the same game
// data. A recording carries both, and a replay refuses to run on anything else.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/replay_file.hpp"

namespace bayline::app {

// The program's build id: two builds differ in it whenever their code does. On the desktop
// the linker's GNU build-id note, or a digest of the program file when it has none; in the
// browser, which has neither, a digest of the sources and libraries the build was made
// from, passed in at compile time.
[[nodiscard]] std::string buildId();

// A digest of a file's bytes (FNV-1a, 64 bits): a change of any byte changes it.
[[nodiscard]] std::uint64_t fileDigest(const std::filesystem::path& file);

// Every file under the asset folder, and the sounds the build synthesised (listed as
// "sounds/NAME.wav", where the game finds them), each with a digest of its bytes.
[[nodiscard]] std::vector<AssetDigest> assetDigests(const std::filesystem::path& assetFolder);

// Why a recording made with `recorded` would not replay the same on `current`: the files
// that changed, appeared or went, a few by name. Empty when they are the same.
[[nodiscard]] std::string describeAssetChanges(const std::vector<AssetDigest>& recorded,
                                               const std::vector<AssetDigest>& current);

}  // namespace bayline::app
