#include "platform/audio/audio_system.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::audio {

namespace {

// No device: the play state is all there is.
class VirtualOutput final : public AudioOutput {
public:
    void sync(const std::vector<Voice>& voices) override {
        playing_ = static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.paused; }));
    }
    [[nodiscard]] OutputStats stats() const override { return {false, "virtual", playing_, 0}; }

private:
    int playing_ = 0;
};

// Logarithmic fall-off as distance grows past minDistance, none past maxDistance.
float distanceGain(float distance, float minDistance, float maxDistance) {
    const float minD = std::max(minDistance, 1e-3f);
    const float d = std::clamp(distance, minD, std::max(minD, maxDistance));
    return minD / d;
}

}  // namespace

AudioSystem::AudioSystem(const AudioSettings& settings) {
    AudioListener::resetGlobals();
    if (settings.output == AudioSettings::Output::OpenAL) {
        std::string whyNot;
        output_ = openOpenAlOutput(settings.nullDevice, whyNot);
        if (output_) log::info("audio", "sound output: {}", output_->stats().deviceName);
        else log::warn("audio", "no sound device ({}); running silent", whyNot);
    }
    if (!output_) output_ = std::make_unique<VirtualOutput>();
}

AudioSystem::~AudioSystem() = default;

OutputStats AudioSystem::outputStats() const { return output_->stats(); }

void AudioSystem::attach(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::listenerEnabled(AudioListener& listener) {
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Ref<AudioListener>& l) { return l.get() == &listener; }))
        listeners_.emplace_back(&listener);
}

AudioListener* AudioSystem::listener() const {
    for (const auto& l : listeners_)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void AudioSystem::afterUpdate(Runtime& runtime) {
    const double dt = runtime.time().unscaledDeltaTime;
    if (!AudioListener::pause())
        for (const auto& ref : sources_)
            if (AudioSource* s = ref.get()) s->advance(dt * s->pitch());
    std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (s && (s->playing_ || !s->oneShots_.empty())) return false;
        if (s) s->attached_ = false;
        return true;
    });

    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l || !l->isActiveAndEnabled(); });
    if (listeners_.size() > 1 && !warnedManyListeners_) {
        log::warn("audio", "{} audio listeners are enabled; sound is heard through \"{}\"", listeners_.size(),
                  listeners_.front()->gameObject().path());
        warnedManyListeners_ = true;
    } else if (listeners_.size() <= 1) {
        warnedManyListeners_ = false;
    }
    const AudioListener* ear = listeners_.empty() ? nullptr : listeners_.front().get();
    if (!ear && !sources_.empty() && !warnedNoListener_) {
        log::info("audio", "no enabled audio listener: sources play unheard");
        warnedNoListener_ = true;
    } else if (ear) {
        warnedNoListener_ = false;
    }
    buildVoices(ear);
    output_->sync(voices_);
}

void AudioSystem::buildVoices(const AudioListener* listener) {
    voices_.clear();
    const bool globalPause = AudioListener::pause();
    const float master = listener ? AudioListener::volume() : 0.0f;
    glm::vec3 earPosition(0.0f);
    glm::quat earRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (listener) {
        earPosition = listener->transform().position();
        earRotation = listener->transform().rotation();
    }
    for (const auto& ref : sources_) {
        const AudioSource* s = ref.get();
        if (!s) continue;
        const glm::vec3 offset = s->transform().position() - earPosition;
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        const float fallOff = distanceGain(glm::length(offset), s->minDistance, s->maxDistance);
        const float base = (s->mute ? 0.0f : s->volume()) * master * (1.0f + (fallOff - 1.0f) * blend);
        Voice v;
        v.pitch = s->pitch();
        v.paused = s->paused_ || globalPause;
        v.spatialBlend = blend;
        v.relativePosition = glm::inverse(earRotation) * offset;
        if (s->playing_) {
            v.id = s->voice_;
            v.clip = s->clip_;
            v.position = s->position_;
            v.gain = base;
            v.loop = s->loop;
            voices_.push_back(v);
        }
        for (const auto& shot : s->oneShots_) {
            v.id = shot.voice;
            v.clip = shot.clip;
            v.position = shot.position;
            v.gain = base * shot.volumeScale;
            v.loop = false;
            voices_.push_back(v);
        }
    }
}

AudioSystem& addAudioSystem(Runtime& runtime, const AudioSettings& settings,
                            std::vector<std::filesystem::path> extraSoundFolders) {
    addAudioLoaders(runtime.assets(), std::move(extraSoundFolders));
    return runtime.addService(std::make_unique<AudioSystem>(settings));
}

void registerAudioComponents(Registry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .state("isPlaying", &AudioSource::isPlaying_)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause)
        .limits([](const AudioSource& s) {
            std::vector<std::string> problems;
            if (s.volume_ < 0.0f || s.volume_ > 1.0f) problems.push_back("volume must be from 0 to 1");
            if (s.pitch_ < 0.0f || s.pitch_ > 3.0f) problems.push_back("pitch must be from 0 to 3");
            if (s.spatialBlend < 0.0f || s.spatialBlend > 1.0f) problems.push_back("spatialBlend must be from 0 to 1");
            if (s.minDistance <= 0.0f || s.maxDistance < s.minDistance)
                problems.push_back("distances need 0 < minDistance <= maxDistance");
            return problems;
        });
    registry.add<AudioListener>("AudioListener");
}

}  // namespace bayline::audio
