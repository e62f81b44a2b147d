#pragma once
// What makes two runs of the same input play the same: the same program and the same game
// data. A recording carries both, and a replay refuses to run on anything else.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/replay_file.hpp"

namespace bayline::app {

// The program's build id (the linker's GNU build-id note), or a digest of the program file
// when it has none: two builds differ in it whenever their code does.
[[nodiscard]] std::string buildId();

// Every file under the asset folder, and the sounds the build synthesised (listed as
// "sounds/NAME.wav", where the game finds them), each with a digest of its bytes.
[[nodiscard]] std::vector<AssetDigest> assetDigests(const std::filesystem::path& assetFolder);

// Why a recording made with `recorded` would not replay the same on `current`: the files
// that changed, appeared or went, a few by name. Empty when they are the same.
[[nodiscard]] std::string describeAssetChanges(const std::vector<AssetDigest>& recorded,
                                               const std::vector<AssetDigest>& current);

}  // namespace bayline::app
