#include "menus/main_menu2.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/animator.hpp"

namespace bayline::menus {

void MainMenu2::update() {
    // Setting the clip a source already has changes nothing, so this leaves the music playing.
    if (audio::AudioSource* music = source.get()) music->setClip(clip);
}

void MainMenu2::toSettings() {
    if (Animator* pages = anim.get()) pages->SetBool(kSettingsFlag, true);
}

void MainMenu2::toMainMenu() {
    if (Animator* pages = anim.get()) pages->SetBool(kSettingsFlag, false);
}

}  // namespace bayline::menus
