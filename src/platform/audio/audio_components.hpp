#pragma once
// Scene-file registration of the audio components.

namespace bayline {
class Registry;
}

namespace bayline::audio {

// AudioSource (clip, volume, pitch, loop, playOnAwake, mute, spatialBlend, minDistance,
// maxDistance; play, stop, pause, unPause) and AudioListener.
void registerAudioComponents(Registry& registry);

}  // namespace bayline::audio
