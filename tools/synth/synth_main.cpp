// synth OUTPUT_DIR: writes every game sound as OUTPUT_DIR/NAME.wav.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "synth.hpp"
#include "wav_writer.hpp"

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
    for (const auto& sound : bayline::synth::sounds()) {
        const auto file = dir / (sound.name + ".wav");
        if (!bayline::synth::writeWav(file, sound.make(), 1, bayline::synth::kRate)) {
            std::fprintf(stderr, "synth: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
