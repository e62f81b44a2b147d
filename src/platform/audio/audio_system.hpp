#pragma once
// The audio service, a virtual device driven by the frame clock. At the start of every
// frame it advances each playing source by the unscaled time since the last frame times
// its pitch; after the late-frame callbacks it hands the voices to the sound output. The
// play state is therefore the same in a window and headless, and the same in every run:
// a clip started in one frame reports isPlaying() until exactly its length has passed.
//
// Sound follows unscaled time: a time scale of 0 (the game's pause) does not hold it.
// AudioListener::setPause(true) holds every source; a disabled listener mutes them.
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

namespace bayline {
class Runtime;
}

namespace bayline::audio {

class AudioClip;
class AudioListener;
class AudioSource;
class AudioOutput;

struct AudioSettings {
    enum class Output { Virtual, OpenAL };
    Output output = Output::Virtual;
    // Use OpenAL Soft's null driver (no sound card, CI): the whole output path runs, silent.
    // It only takes effect before the process's first OpenAL call.
    bool nullDevice = false;
    // The OpenAL device to open; empty for the system's default.
    std::string deviceName;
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

    void beginFrame(Runtime& runtime) override;
    void afterUpdate(Runtime& runtime) override;

    // What the output was last handed.
    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
    [[nodiscard]] OutputStats outputStats() const;
    // The listener sounds are heard through: the first enabled one.
    [[nodiscard]] AudioListener* listener() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void attach(AudioSource& source);
    void listenerEnabled(AudioListener& listener);
    void dropIdleSources();
    void chooseListener();
    void buildVoices(const AudioListener* listener);

    std::vector<Ref<AudioSource>> sources_;     // sources with something playing or paused
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Voice> voices_;
    std::unique_ptr<AudioOutput> output_;
    bool warnedNoListener_ = false;
    bool warnedManyListeners_ = false;
};

// Adds the audio system to the runtime and the clip loader to its assets.
AudioSystem& addAudioSystem(Runtime& runtime, const AudioSettings& settings,
                            std::vector<std::filesystem::path> extraSoundFolders = {});

// The game's audio module: registers AudioSource and AudioListener, the clip loader and
// the audio system. Headless runtimes use the virtual device alone; a window opens the
// default OpenAL device (set ALSOFT_DRIVERS=null where there is no sound card).
void installAudio(Runtime& runtime);

}  // namespace bayline::audio
