#include "settings/settings_module.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "settings/click_sound_script.hpp"
#include "settings/sound.hpp"

namespace bayline::settings {

void registerSettingsComponents(Registry& registry) {
    registry.add<Sound>("Sound")
        .field("SoundBtn", &Sound::SoundBtn)
        .field("source", &Sound::source)
        .field("Volume", &Sound::Volume)
        .op("onToggle", &Sound::onToggle)
        .op("btnCheck", &Sound::btnCheck);

    registry.add<ClickSoundScript>("ClickSoundScript")
        .field("clip", &ClickSoundScript::clip)
        .field("source", &ClickSoundScript::source)
        .field("main", &ClickSoundScript::main)
        .field("privacyLink", &ClickSoundScript::privacyLink)
        .field("rateUsLink", &ClickSoundScript::rateUsLink)
        .field("moreGamesLink", &ClickSoundScript::moreGamesLink)
        .field("house1Url", &ClickSoundScript::house1Url)
        .field("house2Url", &ClickSoundScript::house2Url)
        .op("btnOnClick", &ClickSoundScript::btnOnClick)
        .op("privacyPolicy", &ClickSoundScript::privacyPolicy)
        .op("rateUs", &ClickSoundScript::rateUs)
        .op("inHouse1", &ClickSoundScript::inHouse1)
        .op("inHouse2", &ClickSoundScript::inHouse2)
        .op("moreGames", &ClickSoundScript::moreGames);
}

void install(Runtime& runtime) { registerSettingsComponents(runtime.registry()); }

}  // namespace bayline::settings
