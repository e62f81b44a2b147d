// Sound output through OpenAL Soft. The audio system owns the play state; this file only
// mirrors it: a voice that appears starts, one that goes stops, and gain, pitch, looping,
// pausing and position follow the voice every frame.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/core/log.hpp"

namespace bayline::audio {

namespace {

// Past this the device's own clock has wandered from the frame clock; put it back.
constexpr double kResyncSeconds = 0.25;

class OpenAlOutput final : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // Distance fall-off is the audio system's (it matches the virtual device), so the
        // device only pans.
        alDistanceModel(AL_NONE);
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = name ? name : "OpenAL device";
    }

    ~OpenAlOutput() override {
        for (auto& [id, source] : sources_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void sync(const std::vector<Voice>& voices) override {
        // First let go of what the play state stopped or ended, and of clips no voice
        // holds any more, so a buffer is never deleted while a source still uses it.
        std::erase_if(sources_, [&](auto& entry) {
            if (std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == entry.first; }))
                return false;
            alSourceStop(entry.second);
            alDeleteSources(1, &entry.second);
            return true;
        });
        std::erase_if(buffers_, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.name);
            return true;
        });
        for (const Voice& v : voices) {
            if (!v.clip) continue;
            if (auto it = sources_.find(v.id); it != sources_.end()) {
                update(it->second, v, false);
            } else if (const ALuint source = start(v)) {
                sources_.emplace(v.id, source);
            }
        }
    }

    [[nodiscard]] OutputStats stats() const override {
        int playing = 0;
        for (const auto& [id, source] : sources_) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) ++playing;
        }
        return {true, name_, playing, static_cast<int>(buffers_.size())};
    }

private:
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint name = 0;
    };

    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.name;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)), clip->frequency());
        if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
            warnOnce(fmt::format("clip \"{}\" could not be uploaded (OpenAL error {:#x})", clip->name, e));
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, buffer};
        return buffer;
    }

    ALuint start(const Voice& v) {
        const ALuint buffer = bufferFor(v.clip);
        if (!buffer) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // The device has a fixed number of voices; the play state goes on without sound.
            warnOnce("the sound device has no free voice; some sounds are not heard");
            return 0;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        update(source, v, true);
        return source;
    }

    void update(ALuint source, const Voice& v, bool fresh) {
        alSourcef(source, AL_GAIN, v.gain);
        // OpenAL refuses a pitch of 0; a voice held still at pitch 0 is paused instead.
        const bool held = v.paused || v.pitch <= 0.0f;
        alSourcef(source, AL_PITCH, std::max(v.pitch, 0.01f));
        alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        const glm::vec3 p = pan(v);
        alSource3f(source, AL_POSITION, p.x, p.y, p.z);

        if (fresh) {
            alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
            if (!held) alSourcePlay(source);
            return;
        }
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // The device ran out a moment before the frame clock did: it has simply ended.
        if (state == AL_STOPPED && !v.loop) return;
        if (drifted(source, v)) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
        if (held) {
            if (state == AL_PLAYING) alSourcePause(source);
        } else if (state != AL_PLAYING) {
            alSourcePlay(source);
        }
    }

    static bool drifted(ALuint source, const Voice& v) {
        ALfloat offset = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        double diff = std::abs(offset - v.position);
        // Around a loop's seam, 0.01 and 0.99 are close.
        if (v.loop) diff = std::min(diff, v.clip->lengthSeconds() - diff);
        return diff > kResyncSeconds;
    }

    // The listener frame is left-handed (z ahead); OpenAL looks down -z. Blend 0 puts the
    // sound straight ahead (no panning), blend 1 in its true direction.
    static glm::vec3 pan(const Voice& v) {
        const glm::vec3 ahead(0.0f, 0.0f, -1.0f);
        const float len = glm::length(v.relativePosition);
        if (v.spatialBlend <= 0.0f || len < 1e-4f) return ahead;
        const glm::vec3 dir = glm::vec3(v.relativePosition.x, v.relativePosition.y, -v.relativePosition.z) / len;
        const glm::vec3 mixed = ahead + (dir - ahead) * v.spatialBlend;
        const float m = glm::length(mixed);
        return m < 1e-4f ? dir : mixed / m;
    }

    void warnOnce(const std::string& text) {
        if (warned_.insert(text).second) log::warn("audio", "{}", text);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::map<std::uint64_t, ALuint> sources_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<AudioOutput> openOpenAlOutput(const AudioSettings& settings, std::string& whyNot) {
    // OpenAL Soft reads its driver list once, at its first call; this must come before.
    if (settings.nullDevice) setenv("ALSOFT_DRIVERS", "null", 1);
    const char* wanted = settings.deviceName.empty() ? nullptr : settings.deviceName.c_str();
    ALCdevice* device = alcOpenDevice(wanted);
    if (!device) {
        whyNot = wanted ? fmt::format("OpenAL cannot open \"{}\"", settings.deviceName) : "OpenAL opens no default device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        whyNot = "the OpenAL device gives no context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace bayline::audio
