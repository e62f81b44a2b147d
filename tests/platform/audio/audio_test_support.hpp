#pragma once
// Shared by the audio tests: a runtime with the audio module installed on a temporary
// asset folder, clips made in code, and WAV files written byte by byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/temp_dir.hpp"

namespace bayline::audio::test {

inline constexpr int kRate = 44100;

// A constant tone of the given length, so lengths are exact in samples.
inline std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate + 0.5);
    return std::make_shared<AudioClip>(name, 1, kRate, std::vector<std::int16_t>(frames, 8000));
}

// A WAV file's bytes: a RIFF header, a format chunk and one data chunk.
inline std::string wavBytes(int formatTag, int channels, int rate, int bitsPerSample, const std::string& data) {
    std::string out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const int blockAlign = channels * bitsPerSample / 8;
    out += "RIFF";
    put(static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(static_cast<std::uint32_t>(formatTag), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * blockAlign), 4);
    put(static_cast<std::uint32_t>(blockAlign), 2);
    put(static_cast<std::uint32_t>(bitsPerSample), 2);
    out += "data";
    put(static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A headless runtime with the audio module, as the game installs it.
class AudioWorld {
public:
    AudioWorld() : runtime(RuntimeSettings{dir.path(), true}) {
        installAudio(runtime);
        system = runtime.service<AudioSystem>();
    }
    AudioSource& source(const std::string& name, std::shared_ptr<AudioClip> clip, GameObject* parent = nullptr) {
        GameObject& o = runtime.createObject(name, parent);
        auto& s = o.addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }
    AudioListener& listener(const std::string& name = "Main Camera") {
        return runtime.createObject(name).addComponent<AudioListener>();
    }
    // Runs frames of the given length until seconds have passed (within a rounding).
    void run(double seconds, float delta = 1.0f / 60.0f) {
        for (double t = 0.0; t + delta / 2.0 < seconds; t += delta) runtime.frame(delta);
    }
    const Voice* voiceOf(const AudioSource& s) const {
        for (const Voice& v : system->voices())
            if (v.clip == s.clip()) return &v;
        return nullptr;
    }

    bayline::test::TempDir dir;
    Runtime runtime;
    AudioSystem* system = nullptr;
};

}  // namespace bayline::audio::test
