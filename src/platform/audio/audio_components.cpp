/*
 * Describes the audio components to the registry: which members are fields, which one is read-only
 * state, which methods can be called by name, and which values are acceptable. Fields are bound
 * straight to the members, not to the setters that clamp, so the limits check has to state the
 * same ranges itself.
 */
#include "platform/audio/audio_components.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"

namespace bayline::audio {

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
            // Each range is written as a negated "inside" test so that not-a-number fails too:
            // every comparison with it is false, and the negation reports it.
            if (!(s.volume_ >= 0.0f && s.volume_ <= 1.0f)) problems.push_back("volume must be from 0 to 1");
            if (!(s.pitch_ >= 0.0f && s.pitch_ <= AudioSource::kMaxPitch)) problems.push_back("pitch must be from 0 to 3");
            if (!(s.spatialBlend >= 0.0f && s.spatialBlend <= 1.0f)) problems.push_back("spatialBlend must be from 0 to 1");
            // A minDistance of 5 with a maxDistance of 2 is reported here.
            if (!(s.minDistance > 0.0f && s.maxDistance >= s.minDistance))
                problems.push_back("distances need 0 < minDistance <= maxDistance");
            return problems;
        });
    registry.add<AudioListener>("AudioListener");
}

}  // namespace bayline::audio
