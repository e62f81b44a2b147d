#pragma once
// AudioListener: the ears of a scene, usually on its main camera. With no enabled
// listener nothing is heard, though sources keep playing (the pause menu relies on it).
//
// volume and pause are global to the game, as sound settings are: volume scales all
// output, pause holds every source where it is until released.
#include "platform/core/component.hpp"

namespace bayline::audio {

class AudioListener final : public Component {
public:
    [[nodiscard]] static float volume();
    static void setVolume(float volume);   // clamped to 0..1
    [[nodiscard]] static bool pause();
    static void setPause(bool paused);
    // Back to full volume, not paused (a new audio system starts here).
    static void resetGlobals();

    void onEnable() override;
};

}  // namespace bayline::audio
