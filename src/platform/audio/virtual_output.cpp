/*
 * Stands in for a sound device without making any sound: sync() keeps just the number of unpaused
 * voices it was last handed, and stats() reports that number.
 */
#include <algorithm>

#include "platform/audio/audio_output.hpp"

namespace bayline::audio {

namespace {

class VirtualOutput final : public AudioOutput {
public:
    void sync(const std::vector<Voice>& voices) override {
        playing_ = static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.paused; }));
    }
    [[nodiscard]] OutputStats stats() const override { return {false, "virtual", playing_, 0}; }

private:
    int playing_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> makeVirtualOutput() { return std::make_unique<VirtualOutput>(); }

}  // namespace bayline::audio
