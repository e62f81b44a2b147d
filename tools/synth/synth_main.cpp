// synth OUTPUT_DIR: writes every game sound as OUTPUT_DIR/NAME.wav.
#include <cstdio>
#include <string>

#include "sound_files.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth OUTPUT_DIR\n");
        return 2;
    }
    std::string error;
    if (!bayline::synth::writeSoundFiles(argv[1], error)) {
        std::fprintf(stderr, "synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
