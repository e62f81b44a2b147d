/*
 * Plays the click of menu buttons through an audio source and passes the stored page links to the
 * device service.
 */
#include "settings/click_sound_script.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "state/keys.hpp"

namespace bayline::settings {

void ClickSoundScript::btnOnClick() {
    audio::AudioSource* player = source.get();
    if (!player) return;
    // The clip is set even with sound off; only playing it depends on the stored switch.
    player->setClip(clip);
    if (runtime().prefs().getInt(state::keys::Sound) == state::kOn) player->play();
}

void ClickSoundScript::privacyPolicy() { open(privacyLink); }
void ClickSoundScript::rateUs() { open(rateUsLink); }
void ClickSoundScript::inHouse1() { open(house1Url); }
void ClickSoundScript::inHouse2() { open(house2Url); }
void ClickSoundScript::moreGames() { open(moreGamesLink); }

void ClickSoundScript::open(const std::string& address) {
    // Without a device service the button does nothing.
    if (auto* device = runtime().service<device::Device>()) device->openUrl(address);
}

}  // namespace bayline::settings
