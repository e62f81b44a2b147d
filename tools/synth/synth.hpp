#pragma once
// The game's sounds, each built from oscillators, envelopes and filtered noise.
// Everything is seeded, so every build writes the same files.
#include <functional>
#include <string>
#include <vector>

namespace bayline::synth {

inline constexpr int kRate = 44100;

struct Sound {
    std::string name;          // the clip name scenes use
    bool loops;                // made to repeat without a seam
    std::function<std::vector<float>()> make;   // mono samples at kRate, -1..1
};

[[nodiscard]] const std::vector<Sound>& sounds();

// The sound's samples as they go into its file: a one-shot is faded out over its last
// few milliseconds, so it ends in silence instead of a click.
[[nodiscard]] std::vector<float> render(const Sound& sound);

}  // namespace bayline::synth
