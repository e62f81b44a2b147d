/*
 * Renders each entry of sounds() in list order and checks its samples before writing them as a
 * WAV, passing the first failure's reason up through error.
 */
#include "sound_files.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "synth.hpp"
#include "wav_writer.hpp"

namespace bayline::synth {

namespace {

bool writeSound(const std::filesystem::path& dir, const Sound& sound, std::string& error) {
    const std::vector<float> samples = render(sound);
    if (samples.empty() || !std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); })) {
        error = sound.name + " came out empty or not a number";
        return false;
    }
    const auto file = dir / (sound.name + ".wav");
    // The partial file sits in the same directory because a rename can't cross file systems; the
    // rename replaces a WAV left by an earlier run.
    const auto partial = dir / (sound.name + ".wav.partial");
    if (!writeWav(partial, samples, 1, kRate)) {
        error = "cannot write " + partial.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot move " + file.string() + " into place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool writeSoundFiles(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Tests ec, not the return value, which is also false when the directory already exists.
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Stops at the first failure; sounds finished before it stay on disk.
    for (const auto& sound : sounds())
        if (!writeSound(dir, sound, error)) return false;
    return true;
}

}  // namespace bayline::synth
