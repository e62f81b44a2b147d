#pragma once
// AudioSource: plays clips from its object's position.
//
// The play state lives here and advances with the frame clock (unscaled frame time times
// pitch, see audio_system.hpp), whatever device is behind it: isPlaying() turns false
// exactly one clip length (length / pitch) after play(), in a window and headless alike.
// The time scale does not slow sound down; AudioListener::setPause does. Disabling the
// source or deactivating its object stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"

namespace bayline {
class Registry;
}

namespace bayline::audio {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
public:
    static constexpr float kMaxPitch = 3.0f;

    bool loop = false;
    bool playOnAwake = true;    // plays each time the source becomes enabled on an active object
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 plain stereo, 1 fully positioned in the world
    float minDistance = 1.0f;   // metres: full volume within, falling off as minDistance / distance beyond
    float maxDistance = 500.0f; // metres: no further fall-off past this distance

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what the source was playing from its clip.
    void setClip(std::shared_ptr<AudioClip> clip);
    [[nodiscard]] float volume() const { return volume_; }
    void setVolume(float volume);        // clamped to 0..1; not a number is ignored
    [[nodiscard]] float pitch() const { return pitch_; }
    void setPitch(float pitch);          // clamped to 0..kMaxPitch; 0 holds the sound still

    // Starts the clip from the beginning (restarting it if it plays).
    void play();
    // Stops the clip and every one-shot, rewinding to the start.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over whatever the source plays, at volume x volumeScale and the
    // source's pitch; the source's own clip is left alone.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot plays (paused counts as not playing; held by
    // AudioListener::setPause counts as playing).
    [[nodiscard]] bool isPlaying() const { return isPlaying_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    // Play position of the clip in seconds.
    [[nodiscard]] float time() const { return static_cast<float>(position_); }
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    friend void registerAudioComponents(Registry& registry);

    struct OneShot {
        std::uint64_t voice;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double position = 0.0;
    };

    // Advances positions by seconds of play (frame time x pitch); ends what ran out.
    void advance(double seconds);
    [[nodiscard]] bool hasSound() const { return playing_ || !oneShots_.empty(); }
    void refreshPlaying() { isPlaying_ = hasSound() && !paused_; }
    bool canPlay(const char* what);
    void attachToSystem();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;

    bool playing_ = false;     // the clip was started and has not ended or been stopped
    bool paused_ = false;
    bool isPlaying_ = false;   // derived; kept as a member so the console can read it
    double position_ = 0.0;
    std::uint64_t voice_ = 0;  // a new number per play(), so an output restarts its voice
    std::vector<OneShot> oneShots_;
    bool attached_ = false;
};

}  // namespace bayline::audio
