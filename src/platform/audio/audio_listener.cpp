/*
 * Holds the game-wide volume and pause, and announces a listener to the audio system when it
 * becomes enabled.
 */
#include "platform/audio/audio_listener.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::audio {

namespace {
float gVolume = 1.0f;
bool gPause = false;
}  // namespace

float AudioListener::volume() { return gVolume; }

void AudioListener::setVolume(float volume) {
    // std::clamp would let not-a-number through, and it would then spread to every gain, so such a
    // value leaves the volume unchanged.
    if (std::isfinite(volume)) gVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() { return gPause; }

void AudioListener::setPause(bool paused) { gPause = paused; }

void AudioListener::resetGlobals() {
    gVolume = 1.0f;
    gPause = false;
}

void AudioListener::onEnable() {
    if (auto* system = runtime().service<AudioSystem>()) system->listenerEnabled(*this);
}

}  // namespace bayline::audio
