/*
 * Drives the sources and hands the device a fresh list of voices each frame. beginFrame moves the
 * play positions on; afterUpdate then drops silent sources, settles on a listener, computes each
 * voice's gain and place relative to that listener, and passes the list to the output. Sources
 * join through attach when they start a sound, and listeners when they are enabled. Both lists are
 * pruned here, not by the components.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::audio {

namespace {

// Falls off as minDistance / distance past minDistance, no further past maxDistance.
float distanceGain(float distance, float minDistance, float maxDistance) {
    // The floor avoids dividing by zero, and the inner max keeps the clamp's bounds in order. With
    // distances 1 and 500, a source 4 m away gets 0.25, and one 1000 m away gets 1/500.
    const float minD = std::max(minDistance, 1e-3f);
    const float d = std::clamp(distance, minD, std::max(minD, maxDistance));
    return minD / d;
}

}  // namespace

AudioSystem::AudioSystem(const AudioSettings& settings) {
    // These values are static and outlive a system, so a pause left by an earlier one would
    // otherwise hold this one's sources.
    AudioListener::resetGlobals();
    if (settings.output == AudioSettings::Output::OpenAL) {
        std::string whyNot;
        output_ = openOpenAlOutput(settings, whyNot);
        if (output_) log::info("audio", "sound output: {}", output_->stats().deviceName);
        else log::warn("audio", "no sound device ({}); running silent", whyNot);
    }
    // From here on output_ is set, which is why the other methods use it without a check.
    if (!output_) output_ = makeVirtualOutput();
}

AudioSystem::~AudioSystem() = default;

OutputStats AudioSystem::outputStats() const { return output_->stats(); }

void AudioSystem::attach(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::listenerEnabled(AudioListener& listener) {
    // A listener switched off and on again before the next pruning is still in the list and must
    // not be counted twice.
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Ref<AudioListener>& l) { return l.get() == &listener; }))
        listeners_.emplace_back(&listener);
}

AudioListener* AudioSystem::listener() const {
    for (const auto& l : listeners_)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

// The device played for the time since the last frame: a clip started during a frame
// has played one frame's time at the next.
void AudioSystem::beginFrame(Runtime& runtime) {
    if (AudioListener::pause()) return;
    const double dt = runtime.time().unscaledDeltaTime;
    // Pitch scales the time played: at pitch 2, a 0.02 s frame moves a clip on by 0.04 s.
    for (const auto& ref : sources_)
        if (AudioSource* s = ref.get()) s->advance(dt * s->pitch());
}

void AudioSystem::afterUpdate(Runtime&) {
    // The order matters: chooseListener reads sources_ to decide whether anything goes unheard, so
    // the idle ones must be gone first, and the voices need the listener it leaves in front.
    dropIdleSources();
    chooseListener();
    buildVoices(listener());
    output_->sync(voices_);
}

void AudioSystem::dropIdleSources() {
    std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        // A paused source still has sound and stays listed, so it can resume without attaching
        // again.
        if (s && s->hasSound()) return false;
        // Without this the source's next play() would take itself for attached and never be
        // advanced.
        if (s) s->attached_ = false;
        return true;
    });
}

// One warning per change of situation, not per frame.
void AudioSystem::chooseListener() {
    // After this only enabled listeners remain, so front() is the one listener() returns and the
    // warning names the right object.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l || !l->isActiveAndEnabled(); });
    if (listeners_.size() > 1 && !warnedManyListeners_)
        log::warn("audio", "{} audio listeners are enabled; sound is heard through \"{}\"", listeners_.size(),
                  listeners_.front()->gameObject().path());
    warnedManyListeners_ = listeners_.size() > 1;
    // The flag is set only when something was there to hear, and cleared once a listener is back,
    // so a later loss is logged again.
    if (listeners_.empty() && !sources_.empty() && !warnedNoListener_) {
        log::info("audio", "no enabled audio listener: sources play unheard");
        warnedNoListener_ = true;
    } else if (!listeners_.empty()) {
        warnedNoListener_ = false;
    }
}

void AudioSystem::buildVoices(const AudioListener* ear) {
    voices_.clear();
    const bool globalPause = AudioListener::pause();
    // Without a listener the voices are still built, at zero gain, so the output keeps following
    // their positions.
    const float master = ear ? AudioListener::volume() : 0.0f;
    const glm::vec3 earPosition = ear ? ear->transform().position() : glm::vec3(0.0f);
    const glm::quat earRotation = ear ? ear->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& ref : sources_) {
        const AudioSource* s = ref.get();
        if (!s) continue;
        const glm::vec3 offset = s->transform().position() - earPosition;
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        const float fallOff = distanceGain(glm::length(offset), s->minDistance, s->maxDistance);
        // Blend moves the gain from no fall-off at 0 to the full fall-off at 1. With a fall-off of
        // 0.25 and a blend of 0.5 the factor is 1 - 0.75 * 0.5 = 0.625.
        const float base = (s->mute ? 0.0f : s->volume()) * master * (1.0f + (fallOff - 1.0f) * blend);
        Voice v;
        v.pitch = s->pitch();
        v.paused = s->paused_ || globalPause;
        v.spatialBlend = blend;
        // Undoing the listener's rotation turns the world offset into the listener's own axes.
        v.relativePosition = glm::inverse(earRotation) * offset;
        if (s->playing_) {
            v.id = s->voice_;
            v.clip = s->clip_;
            v.position = s->position_;
            v.gain = base;
            v.loop = s->loop;
            voices_.push_back(v);
        }
        // One-shots reuse v with the source's pitch, pause and place, so each field that differs
        // must be set again, loop included.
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

void installAudio(Runtime& runtime) {
    registerAudioComponents(runtime.registry());
    AudioSettings settings;
    // A headless run opens no device, yet its play state advances the same way.
    settings.output = runtime.headless() ? AudioSettings::Output::Virtual : AudioSettings::Output::OpenAL;
    addAudioSystem(runtime, settings);
}

}  // namespace bayline::audio
