#pragma once
// Private to platform/audio: what the audio system hands its voices to. No backend
// types appear here, so only openal_output.cpp includes OpenAL.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.hpp"

namespace bayline::audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Makes the device play exactly these voices: new ids start, missing ones stop.
    virtual void sync(const std::vector<Voice>& voices) = 0;
    [[nodiscard]] virtual OutputStats stats() const = 0;
};

// No device: the play state is all there is.
std::unique_ptr<AudioOutput> makeVirtualOutput();

// Opens OpenAL Soft; nullptr when no device opens, with the reason in whyNot (the caller
// logs it and runs silent).
std::unique_ptr<AudioOutput> openOpenAlOutput(const AudioSettings& settings, std::string& whyNot);

}  // namespace bayline::audio
