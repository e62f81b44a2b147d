#pragma once
// The master sound switch and the music volume: shows the stored choices in its toggle and
// slider, keeps the scene's music playing or stopped, and stores every change. The first
// start on a device writes the sound defaults (sound on, full volume).
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Toggle;
class Slider;
}  // namespace bayline::ui
namespace bayline::audio {
class AudioSource;
}

namespace bayline::settings {

class Sound final : public Component {
public:
    Ref<ui::Toggle> SoundBtn;
    Ref<audio::AudioSource> source;
    Ref<ui::Slider> Volume;

    void start() override;
    // Copies the slider into the music volume and stores what the source accepted.
    void update() override;

    // Bound to the toggle's value change: on plays the music and stores 1, off stops it
    // and stores 0.
    void onToggle();
    // Sets the toggle from the stored switch; a value other than 0 or 1 leaves it alone.
    void btnCheck();
};

}  // namespace bayline::settings
