/*
 * Keeps the play state of one source: its clip, its one-shots and their positions. Starting a
 * sound gives it a fresh voice number and attaches the source to the audio system, which then
 * calls advance each frame until nothing is left to play. Methods that change whether something
 * sounds end with refreshPlaying, because isPlaying_ is a stored copy.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::audio {

namespace {
// Frame times are floats summed in double; without this slack a clip could end one
// frame late on rounding alone.
constexpr double kEndEpsilon = 1e-6;

// Clips and one-shots of all sources draw from this one counter, so no two sounds share a number.
// The first is 1, which leaves 0 for a source not yet played.
std::uint64_t nextVoiceId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // One-shots are kept, so isPlaying_ may stay true after the clip changes.
    playing_ = false;
    position_ = 0.0;
    refreshPlaying();
}

void AudioSource::setVolume(float volume) {
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioSource::play() {
    // No clip (none set, or one that failed to load, which was logged then): silence.
    if (!canPlay("play()") || !clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    voice_ = nextVoiceId();
    attachToSystem();
    refreshPlaying();
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
    refreshPlaying();
}

void AudioSource::pause() {
    if (!hasSound()) return;
    paused_ = true;
    refreshPlaying();
}

void AudioSource::unPause() {
    paused_ = false;
    refreshPlaying();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!canPlay("playOneShot()") || !clip) return;
    // A scale above 1 is kept, a negative one becomes 0, and one that is not finite counts as 1.
    oneShots_.push_back(OneShot{nextVoiceId(), std::move(clip), std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f});
    attachToSystem();
    refreshPlaying();
}

void AudioSource::setTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    position_ = std::clamp(static_cast<double>(seconds), 0.0, clip_->lengthSeconds());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::advance(double seconds) {
    if (paused_) return;
    if (playing_) {
        const double length = clip_ ? clip_->lengthSeconds() : 0.0;
        position_ += seconds;
        if (length <= 0.0) {
            playing_ = false;
            position_ = 0.0;
        } else if (position_ + kEndEpsilon >= length) {
            if (loop) {
                // Carries the overshoot into the next round: with a length of 2 s, position 2.1
                // becomes 0.1. Within the slack before the end, 1.9999995 would come out just
                // below zero, hence the max on the next line.
                position_ = std::fmod(position_ + kEndEpsilon, length) - kEndEpsilon;
                position_ = std::max(0.0, position_);
            } else {
                playing_ = false;
                position_ = 0.0;
            }
        }
    }
    for (OneShot& shot : oneShots_) shot.position += seconds;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position + kEndEpsilon >= s.clip->lengthSeconds(); });
    refreshPlaying();
}

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    log::warn("audio", "\"{}\": {} on a disabled audio source does nothing", gameObject().path(), what);
    return false;
}

void AudioSource::attachToSystem() {
    // The flag keeps a source from being listed, and so advanced, twice per frame. The system
    // clears it when it drops the source.
    if (attached_) return;
    if (auto* system = runtime().service<AudioSystem>()) {
        system->attach(*this);
        attached_ = true;
    }
}

}  // namespace bayline::audio
