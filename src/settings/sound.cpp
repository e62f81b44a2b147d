/*
 * Keeps the sound toggle, the volume slider, the music source and the store in step. At start the
 * store drives the controls; afterwards the slider is copied to the source and the store each
 * frame, and the toggle writes through onToggle.
 */
#include "settings/sound.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "state/keys.hpp"

namespace bayline::settings {

namespace keys = state::keys;

void Sound::start() {
    PrefStore& prefs = runtime().prefs();
    // A mark never written reads 0.0, so the defaults are written once and later starts keep the
    // player's choices.
    if (prefs.getFloat(keys::Firstime) == 0.0f) {
        prefs.setInt(keys::Sound, state::kOn);
        prefs.setFloat(keys::Volume, 1.0f);
        prefs.setFloat(keys::Firstime, 1.0f);
    }
    const float volume = prefs.getFloat(keys::Volume);
    if (audio::AudioSource* music = source.get()) music->setVolume(volume);
    // The slider must hold the stored volume before the first update, which would otherwise store
    // the slider's scene value over it.
    if (ui::Slider* slider = Volume.get()) slider->setValue(volume);
    // The toggle has to be refreshed first, because playback below follows the toggle and not the
    // store.
    btnCheck();
    ui::Toggle* toggle = SoundBtn.get();
    audio::AudioSource* music = source.get();
    if (!toggle || !music) return;
    if (toggle->isOn()) music->play();
    else music->stop();
}

void Sound::update() {
    audio::AudioSource* music = source.get();
    const ui::Slider* slider = Volume.get();
    if (!music || !slider) return;
    music->setVolume(slider->value());
    // A write of the value already stored costs nothing, so this can run every frame.
    runtime().prefs().setFloat(keys::Volume, music->volume());
}

void Sound::onToggle() {
    const ui::Toggle* toggle = SoundBtn.get();
    if (!toggle) return;
    audio::AudioSource* music = source.get();
    if (toggle->isOn()) {
        // A missing source skips only the playback; the choice is still stored.
        if (music) music->play();
        runtime().prefs().setInt(keys::Sound, state::kOn);
    } else {
        if (music) music->stop();
        runtime().prefs().setInt(keys::Sound, state::kOff);
    }
}

void Sound::btnCheck() {
    ui::Toggle* toggle = SoundBtn.get();
    if (!toggle) return;
    const int stored = runtime().prefs().getInt(keys::Sound);
    if (stored == state::kOn) toggle->setIsOn(true);
    else if (stored == state::kOff) toggle->setIsOn(false);
}

}  // namespace bayline::settings
