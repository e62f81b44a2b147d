#pragma once
// The audio service. Every frame, after the late-frame callbacks, it advances each playing
// source by the unscaled frame time times its pitch (the virtual device: play state is
// deterministic and the same in every run), then hands the voices to the sound output.
//
// Output is OpenAL Soft when asked for and a device opens; otherwise (headless, CI, no
// sound card) the layer runs silent on the virtual device alone, saying so once in the log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"
#include "platform/core/service.hpp"
#include "platform/audio/audio_clip.hpp"

namespace bayline {
class Registry;
}

namespace bayline::audio {

class AudioSource;
class AudioListener;
class AudioOutput;

struct AudioSettings {
    enum class Output { Virtual, OpenAL };
    Output output = Output::Virtual;
    // Use OpenAL Soft's null driver (no sound card, CI): the full output path runs, silent.
    bool nullDevice = false;
};

// One sound being played, as the output sees it.
struct Voice {
    std::uint64_t id = 0;                 // new per play: a different id is a fresh start
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;                // seconds into the clip
    float pitch = 1.0f;
    float gain = 0.0f;                    // volume, mute, listener, global volume, distance
    bool loop = false;
    bool paused = false;
    float spatialBlend = 0.0f;
    // Where the source is relative to the listener, in the listener's frame (x right,
    // y up, z ahead), metres.
    glm::vec3 relativePosition{0.0f};
};

struct OutputStats {
    bool realDevice = false;    // an OpenAL device is open
    std::string deviceName;     // what the device calls itself, or "virtual"
    int playingVoices = 0;      // voices the device reports playing right now
    int buffers = 0;            // clip buffers uploaded to the device
};

class AudioSystem final : public Service {
public:
    explicit AudioSystem(const AudioSettings& settings);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void afterUpdate(Runtime& runtime) override;

    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
    [[nodiscard]] OutputStats outputStats() const;
    // The listener sounds are heard through: the first enabled one.
    [[nodiscard]] AudioListener* listener() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void attach(AudioSource& source);
    void listenerEnabled(AudioListener& listener);
    void buildVoices(const AudioListener* listener);

    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Voice> voices_;
    std::unique_ptr<AudioOutput> output_;
    bool warnedNoListener_ = false;
    bool warnedManyListeners_ = false;
};

// Adds the audio system to the runtime and the clip loader to its assets.
AudioSystem& addAudioSystem(Runtime& runtime, const AudioSettings& settings,
                            std::vector<std::filesystem::path> extraSoundFolders = {});

// AudioSource, AudioListener.
void registerAudioComponents(Registry& registry);

}  // namespace bayline::audio
