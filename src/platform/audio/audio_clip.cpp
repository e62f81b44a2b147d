/*
 * Turns WAV files into 16-bit clips and makes them reachable by name. The registered loader checks
 * the name, searches the folders in order and hands the first match to loadWav, which decodes and
 * converts it and builds the clip. loadClip asks the asset store for a clip and turns an error
 * into a log line and a null pointer. The field codec reads through loadClip and writes a clip
 * back as its name.
 */
#include "platform/audio/audio_clip.hpp"

#include <SDL.h>

#include <cstring>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/log.hpp"

namespace bayline::audio {

AudioClip::AudioClip(std::string clipName, int channels, int frequency, std::vector<std::int16_t> samples)
    : name(std::move(clipName)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
    BAYLINE_ASSERT(channels == 1 || channels == 2);
    BAYLINE_ASSERT(frequency > 0);
    // samples() divides by the channel count, so a partial frame would vanish from the length: 7
    // values in stereo would count as 3 frames.
    BAYLINE_ASSERT(data_.size() % static_cast<std::size_t>(channels) == 0);
}

Result<std::shared_ptr<AudioClip>> AudioClip::loadWav(std::string clipName, const std::filesystem::path& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!stream) return Error{fmt::format("{}: cannot be opened: {}", file.string(), SDL_GetError())};
    // freesrc = 1: SDL closes the stream whatever the outcome.
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length))
        return Error{fmt::format("{}: cannot be read as a WAV file: {}", file.string(), SDL_GetError())};
    // Frees SDL's buffer on every return below, errors included. It is set up only once the load
    // has succeeded.
    struct Freer {
        Uint8* p;
        ~Freer() { SDL_FreeWAV(p); }
    } freeWav{buffer};
    if (spec.freq <= 0 || spec.channels == 0) return Error{fmt::format("{}: has no sample rate or channels", file.string())};
    if (length == 0) return Error{fmt::format("{}: holds no samples", file.string())};

    // Mono stays mono and anything wider becomes stereo, so 6 channels end as 2 and the
    // constructor's assertion holds.
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // Both rates are spec.freq, so only the sample format and channel count can change. The result
    // is negative on error, 0 when the samples already fit and positive when a conversion must
    // run.
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), spec.freq);
    if (built < 0) return Error{fmt::format("{}: sample format cannot be converted: {}", file.string(), SDL_GetError())};

    std::vector<Uint8> bytes;
    if (built == 0) {
        bytes.assign(buffer, buffer + length);
    } else {
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // len_mult times the input. Afterwards len_cvt gives the real size: 1000 bytes of 8-bit
        // mono end as 2000.
        bytes.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(bytes.data(), buffer, length);
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
            return Error{fmt::format("{}: sample conversion failed: {}", file.string(), SDL_GetError())};
        bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    // Rounds down to whole frames: 10 bytes of stereo at 4 bytes a frame give 2 frames, so 4
    // samples, and the last 2 bytes are dropped.
    std::vector<std::int16_t> samples(bytes.size() / frameBytes * static_cast<std::size_t>(channels));
    if (samples.empty()) return Error{fmt::format("{}: holds no samples", file.string())};
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(std::move(clipName), channels, spec.freq, std::move(samples));
}

std::filesystem::path generatedSoundFolder() { return BAYLINE_GENERATED_SOUND_DIR; }

void addAudioLoaders(Assets& assets, std::vector<std::filesystem::path> extraFolders) {
    assets.addLoader<AudioClip>(
        "audio clip", [extraFolders](Assets& a, const std::string& name) -> Result<std::shared_ptr<AudioClip>> {
            // Names come from scene files; one that climbs out of the sound folders is no clip.
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
                name.find('\\') != std::string::npos)
                return Error{fmt::format("\"{}\" is not a sound name", name)};
            std::vector<std::filesystem::path> folders{a.root() / "sounds", generatedSoundFolder()};
            folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
            std::string searched;
            for (const auto& folder : folders) {
                const auto file = folder / (name + ".wav");
                // The first file found decides: if it cannot be decoded its error is returned, and
                // later folders are not tried.
                if (std::filesystem::is_regular_file(file)) return AudioClip::loadWav(name, file);
                searched += searched.empty() ? folder.string() : ", " + folder.string();
            }
            return Error{fmt::format("no {}.wav in {}", name, searched)};
        });
}

std::shared_ptr<AudioClip> loadClip(Assets& assets, const std::string& name) {
    auto clip = assets.load<AudioClip>(name);
    if (clip) return clip.value();
    log::error("audio", "{}; it plays silent", clip.error());
    return nullptr;
}

}  // namespace bayline::audio

namespace bayline {

Value Codec<std::shared_ptr<audio::AudioClip>>::write(const std::shared_ptr<audio::AudioClip>& clip) {
    return clip ? Value(clip->name) : Value();
}

std::optional<FieldError> Codec<std::shared_ptr<audio::AudioClip>>::read(std::shared_ptr<audio::AudioClip>& dst,
                                                                         const Value& v, FieldContext& ctx,
                                                                         const JsonPath& p) {
    if (v.isNull()) {
        dst.reset();
        return std::nullopt;
    }
    // A value of the wrong type is still a field error; only a name that fails to load is let
    // through as an empty clip.
    if (!v.isString()) return expect(p, "a sound name", v);
    dst = audio::loadClip(assetsOf(ctx), v.asString());
    return std::nullopt;
}

}  // namespace bayline
