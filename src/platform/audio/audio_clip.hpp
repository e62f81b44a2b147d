#pragma once
// AudioClip: a decoded sound, 16-bit PCM interleaved by channel, shared as an asset.
// Clips are found by name: assets/sounds/NAME.wav first, then the folder the sound
// synthesiser writes at build time, then any folder the game adds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_declarations.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class Assets;
}

namespace bayline::audio {

class AudioClip {
public:
    // samples: frames * channels values; channels 1 or 2.
    AudioClip(std::string clipName, int channels, int frequency, std::vector<std::int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a WAV file (any PCM or float layout SDL reads), converted to 16 bits and at
    // most two channels at the file's own rate. The error names the file.
    static Result<std::shared_ptr<AudioClip>> loadWav(std::string clipName, const std::filesystem::path& file);

    std::string name;
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    [[nodiscard]] int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    // Seconds, computed in double so a clip's end falls on the exact frame it should.
    [[nodiscard]] double lengthSeconds() const { return static_cast<double>(samples()) / frequency_; }
    [[nodiscard]] float length() const { return static_cast<float>(lengthSeconds()); }
    [[nodiscard]] const std::vector<std::int16_t>& data() const { return data_; }

private:
    int channels_;
    int frequency_;
    std::vector<std::int16_t> data_;
};

// The folder tools/synth writes the game's sounds into during the build.
[[nodiscard]] std::filesystem::path generatedSoundFolder();

// Registers the "audio clip" loader: NAME -> NAME.wav in assets/sounds, the generated
// sound folder, then extraFolders, first match wins.
void addAudioLoaders(Assets& assets, std::vector<std::filesystem::path> extraFolders = {});

// The named clip, or null after logging why it cannot be had (the error names the file).
// A sound that fails to load leaves its source silent; it never stops the game.
[[nodiscard]] std::shared_ptr<AudioClip> loadClip(Assets& assets, const std::string& name);

}  // namespace bayline::audio

namespace bayline {

// Clip fields of scene files ("clip": "Horn" or null). Unlike other assets, a clip that
// cannot be loaded does not refuse the scene: the error is logged and the field stays
// empty, so the scene plays with that one sound silent.
template <>
struct Codec<std::shared_ptr<audio::AudioClip>> {
    static std::string label() { return "audio clip"; }
    static Value write(const std::shared_ptr<audio::AudioClip>& clip);
    static std::optional<FieldError> read(std::shared_ptr<audio::AudioClip>& dst, const Value& v, FieldContext& ctx,
                                          const JsonPath& p);
};

}  // namespace bayline
