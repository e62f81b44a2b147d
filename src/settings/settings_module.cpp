/*
 * Describes the folder's components to the registry by name and puts the stored engine settings in
 * force. Each chain ties a type name to its class, then binds text names to member pointers:
 * fields for designer-set values, state for working values, and operations for calls made by name.
 * The install function runs both steps, registration first.
 */
#include "settings/settings_module.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "settings/click_sound_script.hpp"
#include "settings/engine_settings.hpp"
#include "settings/fps.hpp"
#include "settings/fps_view.hpp"
#include "settings/settings.hpp"
#include "settings/settings_loader.hpp"
#include "settings/sound.hpp"
#include "settings/statistics.hpp"

namespace bayline::settings {

// The quoted names are separate from the C++ identifiers. Renaming a member leaves its text name
// as it was, while changing the text breaks whatever refers to the component by that name.
void registerSettingsComponents(Registry& registry) {
    registry.add<Sound>("Sound")
        .field("SoundBtn", &Sound::SoundBtn)
        .field("source", &Sound::source)
        .field("Volume", &Sound::Volume)
        .op("onToggle", &Sound::onToggle)
        .op("btnCheck", &Sound::btnCheck);

    // The link and address members are fields, so each scene can supply its own without a rebuild.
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

    // Only the entry points are operations here. The save sequences and applyAll stay
    // unregistered, so they are reached from C++ alone. UpdateSettings is the one operation of
    // this type that takes an argument, the setting's name.
    registry.add<Settings>("Settings")
        .field("AmbientSound", &Settings::AmbientSound)
        .field("Shaft", &Settings::Shaft)
        .field("colorGrading", &Settings::colorGrading)
        .field("bloom", &Settings::bloom)
        .field("ShowFPS", &Settings::ShowFPS)
        .field("vSync", &Settings::vSync)
        .field("resolutionDrop", &Settings::resolutionDrop)
        .field("qualityDrop", &Settings::qualityDrop)
        .field("antiAliasing", &Settings::antiAliasing)
        .field("textureSampler", &Settings::textureSampler)
        .field("resolutionListWidth", &Settings::resolutionListWidth)
        .field("resolutionListHeight", &Settings::resolutionListHeight)
        .op("Set_AmbientSound", &Settings::Set_AmbientSound)
        .op("Set_Shaft", &Settings::Set_Shaft)
        .op("Set_colorGrading", &Settings::Set_colorGrading)
        .op("Set_ShowFPS", &Settings::Set_ShowFPS)
        .op("Set_bloom", &Settings::Set_bloom)
        .op("Set_vSync", &Settings::Set_vSync)
        .op("SetQualityLevel", &Settings::SetQualityLevel)
        .op("SetResolution", &Settings::SetResolution)
        .op("SetAntiAliasing", &Settings::SetAntiAliasing)
        .op("SetTextureSampler", &Settings::SetTextureSampler)
        .op("UpdateSettings", &Settings::UpdateSettings)
        .limits([](const Settings& s) {
            // Collects one message per broken rule; an empty list means the component passed.
            std::vector<std::string> problems;
            // Width and height of a resolution share one index, so the lists must be equally long.
            // Widths {1280, 1920} with heights {720} compare 2 with 1 and are reported, while two
            // empty lists pass. The values themselves are not checked.
            if (s.resolutionListWidth.size() != s.resolutionListHeight.size())
                problems.emplace_back("resolutionListWidth and resolutionListHeight need one entry each per resolution");
            return problems;
        });

    // This type spells its field "AmbiantSound", unlike the "AmbientSound" of the panel above; the
    // two names are not interchangeable.
    registry.add<SettingsLoader>("SettingsLoader")
        .field("AmbiantSound", &SettingsLoader::AmbiantSound)
        .field("mainCamera", &SettingsLoader::mainCamera);

    // LoadState is exposed because start reads the counters only once; calling it by name
    // refreshes a panel that is already running.
    registry.add<Statistics>("Statistics")
        .field("TotalPassed", &Statistics::TotalPassed)
        .field("TotalFailed", &Statistics::TotalFailed)
        .field("PassedLevels", &Statistics::PassedLevels)
        .field("TotalCollisions", &Statistics::TotalCollisions)
        .field("TotalScores", &Statistics::TotalScores)
        .field("levelXpTXT", &Statistics::levelXpTXT)
        .field("levelXP", &Statistics::levelXP)
        .op("LoadState", &Statistics::LoadState);

    // The colour is a designer's choice, whereas deltaTime is registered as state because it is a
    // working value.
    registry.add<FPS>("FPS").field("color", &FPS::color).state("deltaTime", &FPS::deltaTime);

    // The type name is lower case here, matching its class.
    registry.add<fpsview>("fpsview").field("avgFrameRate", &fpsview::avgFrameRate).field("display_Text", &fpsview::display_Text);
}

void install(Runtime& runtime) {
    registerSettingsComponents(runtime.registry());
    applyStoredEngineSettings(runtime);
}

}  // namespace bayline::settings
