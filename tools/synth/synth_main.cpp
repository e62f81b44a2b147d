// synth OUTPUT_DIR: writes every game sound as OUTPUT_DIR/NAME.wav.
//
// Each file is written under a temporary name and renamed into place, so a build that
// is interrupted never leaves a cut-off sound for the game to load.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "synth.hpp"
#include "wav_writer.hpp"

namespace {

bool writeSound(const std::filesystem::path& dir, const bayline::synth::Sound& sound) {
    const std::vector<float> samples = bayline::synth::render(sound);
    if (samples.empty() || !std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); })) {
        std::fprintf(stderr, "synth: %s came out empty or not a number\n", sound.name.c_str());
        return false;
    }
    const auto file = dir / (sound.name + ".wav");
    const auto partial = dir / (sound.name + ".wav.partial");
    if (!bayline::synth::writeWav(partial, samples, 1, bayline::synth::kRate)) {
        std::fprintf(stderr, "synth: cannot write %s\n", partial.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot move %s into place: %s\n", file.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& sound : bayline::synth::sounds())
        if (!writeSound(dir, sound)) return 1;
    return 0;
}
