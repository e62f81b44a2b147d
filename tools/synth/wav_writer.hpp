#pragma once
// Writes 16-bit PCM WAV files.
#include <filesystem>
#include <vector>

namespace bayline::synth {

// samples: -1..1, interleaved when channels is 2. Returns false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate);

}  // namespace bayline::synth
