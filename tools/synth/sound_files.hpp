#pragma once
// Writes every game sound as DIR/NAME.wav. The build runs it through the synth tool; the
// browser build runs it in the page at start, so the sounds cost no download.
#include <filesystem>
#include <string>

namespace bayline::synth {

// Each file is written under a temporary name and renamed into place, so an interrupted
// run never leaves a cut-off sound for the game to load. On failure, `error` says which
// sound or file and why.
bool writeSoundFiles(const std::filesystem::path& dir, std::string& error);

}  // namespace bayline::synth
