/*
 * Ties the toggles and dropdowns of a settings panel to the stored preferences and to what they
 * change in the scene. start() shows the stored values in the controls and then applies them.
 * Later a toggle's Set_ method starts a sequence that saves its state at the end of the frame,
 * while the dropdown methods save and apply at once. UpdateSettings() reads the store, not the
 * controls, so a value must be saved before it is applied. It picks the setting by exact name, and
 * a name it does not know changes nothing.
 */
#include "settings/settings.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_effects.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/toggle.hpp"
#include "settings/engine_settings.hpp"
#include "settings/fps.hpp"
#include "settings/settings_loader.hpp"
#include "state/keys.hpp"
#include "vehicle/steering_wheel.hpp"

namespace bayline::settings {

namespace keys = state::keys;

namespace {

constexpr float kWideAspect = 1.7777778f;

// A stored value is set as the player would (its change event fires, as the panel was made
// to expect); a value shown only because it is in force is set quietly, so showing it
// stores nothing; so is a stored option outside the list, which the list cannot show.
void showSwitch(const Ref<ui::Toggle>& toggle, bool on, bool stored = true) {
    // setIsOn() is silent when the toggle already holds the value, so a stored value may raise no
    // event either.
    if (ui::Toggle* t = toggle.get()) stored ? t->setIsOn(on) : t->setIsOnWithoutNotify(on);
}

void showOption(const Ref<ui::Dropdown>& list, int option, bool stored) {
    ui::Dropdown* d = list.get();
    if (!d) return;
    // With 3 options, 0 to 2 count as in the list; -1 and 3 do not.
    const bool inList = option >= 0 && static_cast<std::size_t>(option) < d->options.size();
    if (stored && inList) d->setValue(option);
    else d->setValueWithoutNotify(option);
}

template <typename Effect>
void switchEffect(render::Camera* camera, bool on) {
    // Switches only an effect the camera already has; none is added.
    if (!camera) return;
    if (auto* effect = camera->getComponent<Effect>()) effect->setEnabled(on);
}

}  // namespace

// Showing alone is not enough: a toggle that already held its stored value raises no change event,
// so applyAll() then applies the settings whatever the events did.
void Settings::start() {
    showStored();
    applyAll();
}

// Each control shows its stored value; an engine setting never stored shows the one in force.
void Settings::showStored() {
    const PrefStore& prefs = runtime().prefs();
    auto isOn = [&prefs](std::string_view key) { return prefs.getInt(key) == state::kYes; };
    const auto* system = runtime().service<render::RenderSystem>();
    // A copy, so change events raised by the first controls cannot alter what the later ones show
    // as in force. Without a render service the controls fall back on the default settings.
    const render::RenderSettings inForce = system ? system->settings() : render::RenderSettings{};
    showSwitch(AmbientSound, isOn(keys::AmbientSound));
    showSwitch(Shaft, isOn(keys::Shaft));
    showSwitch(colorGrading, isOn(keys::ColorGrading));
    showSwitch(ShowFPS, isOn(keys::ShowFps));
    showSwitch(bloom, isOn(keys::Bloom));
    // Unlike the switches above, this one has a fallback: with nothing stored it shows, quietly,
    // whether vertical sync is in force.
    showSwitch(vSync, prefs.contains(keys::VSync) ? isOn(keys::VSync) : inForce.vSyncCount > 0, prefs.contains(keys::VSync));

    auto show = [&prefs](const Ref<ui::Dropdown>& list, std::string_view key, int inForceOption) {
        showOption(list, prefs.contains(key) ? prefs.getInt(key) : inForceOption, prefs.contains(key));
    };
    // Becomes the entry whose width and height both equal the current screen size: the last one if
    // several match, option 0 if none does. The shorter list sets the limit, so a width without a
    // height is never read.
    int shownResolution = 0;
    if (system)
        for (std::size_t i = 0; i < std::min(resolutionListWidth.size(), resolutionListHeight.size()); ++i)
            if (glm::ivec2(resolutionListWidth[i], resolutionListHeight[i]) == system->screenSize()) shownResolution = static_cast<int>(i);
    show(qualityDrop, keys::Quality, inForce.qualityLevel);
    show(resolutionDrop, keys::Resolution, shownResolution);
    show(antiAliasing, keys::AntiAliasing, antiAliasingOption(inForce.antiAliasing));
    show(textureSampler, keys::TextureSampler, inForce.masterTextureLimit);
}

void Settings::applyAll() {
    // The quality level too: a panel shows the level in force.
    if (auto* system = runtime().service<render::RenderSystem>(); system && runtime().prefs().contains(keys::Quality))
        applyQualityLevel(*system, runtime().prefs().getInt(keys::Quality));
    // UpdateSettings() has no branch for quality or ambient sound. Quality is applied just above;
    // ambient sound is left alone here.
    for (const char* name : {"Resolution", "AntiAliasing", "TextureSampler", "ColorGrading", "ShowFPS", "Bloom", "vSync", "Shaft"})
        UpdateSettings(name);
}

void Settings::Set_AmbientSound() { startSequence("AmbiantSound_Save", AmbiantSound_Save()); }
void Settings::Set_Shaft() { startSequence("Shaft_Save", Shaft_Save()); }
void Settings::Set_colorGrading() { startSequence("colorGrading_Save", colorGrading_Save()); }
void Settings::Set_ShowFPS() { startSequence("ShowFPS_Save", ShowFPS_Save()); }
void Settings::Set_bloom() { startSequence("Bloom_Save", Bloom_Save()); }
void Settings::Set_vSync() { startSequence("vSync_Save", vSync_Save()); }

// The toggle is read after the wait, so the state saved is the one it has at the end of the frame,
// however often it was flipped before. This switch acts on its audio source directly instead of
// going through UpdateSettings().
Sequence Settings::AmbiantSound_Save() {
    co_await endOfFrame();
    const ui::Toggle* toggle = AmbientSound.get();
    if (!toggle) co_return;
    runtime().prefs().setInt(keys::AmbientSound, toggle->isOn() ? state::kYes : state::kNo);
    // By now the choice is stored, so it is kept even when the scene has no loader or no ambient
    // source to play.
    auto* loader = runtime().findObjectOfType<SettingsLoader>();
    audio::AudioSource* ambient = loader ? loader->AmbiantSound.get() : nullptr;
    if (!ambient) co_return;
    if (toggle->isOn()) ambient->play();
    else ambient->stop();
}

// The handle and strings are taken by value because the coroutine outlives the call: references to
// a caller's temporaries would dangle after the wait. `key` is where the state is stored and
// `setting` the name that UpdateSettings() branches on, so the two must belong together.
Sequence Settings::saveSwitch(Ref<ui::Toggle> toggle, std::string key, std::string setting) {
    co_await endOfFrame();
    const ui::Toggle* t = toggle.get();
    if (!t) co_return;
    runtime().prefs().setInt(key, t->isOn() ? state::kYes : state::kNo);
    UpdateSettings(setting);
}

// These five are plain functions that return the coroutine made by saveSwitch(); the waiting
// happens there.
Sequence Settings::Shaft_Save() { return saveSwitch(Shaft, std::string(keys::Shaft), "Shaft"); }
Sequence Settings::colorGrading_Save() { return saveSwitch(colorGrading, std::string(keys::ColorGrading), "ColorGrading"); }
Sequence Settings::ShowFPS_Save() { return saveSwitch(ShowFPS, std::string(keys::ShowFps), "ShowFPS"); }
Sequence Settings::Bloom_Save() { return saveSwitch(bloom, std::string(keys::Bloom), "Bloom"); }
Sequence Settings::vSync_Save() { return saveSwitch(vSync, std::string(keys::VSync), "vSync"); }

void Settings::SetQualityLevel() {
    const ui::Dropdown* list = qualityDrop.get();
    if (!list) return;
    // Stored even without a render service, so applyStoredEngineSettings() can still apply it at a
    // later launch.
    runtime().prefs().setInt(keys::Quality, list->value());
    if (auto* system = runtime().service<render::RenderSystem>()) applyQualityLevel(*system, list->value());
}

// Without a dropdown nothing new is stored, but the value already in the store is applied again.
// The next two methods work the same way.
void Settings::SetResolution() {
    if (const ui::Dropdown* list = resolutionDrop.get()) runtime().prefs().setInt(keys::Resolution, list->value());
    UpdateSettings("Resolution");
}

void Settings::SetAntiAliasing() {
    if (const ui::Dropdown* list = antiAliasing.get()) runtime().prefs().setInt(keys::AntiAliasing, list->value());
    UpdateSettings("AntiAliasing");
}

void Settings::SetTextureSampler() {
    if (const ui::Dropdown* list = textureSampler.get()) runtime().prefs().setInt(keys::TextureSampler, list->value());
    UpdateSettings("TextureSampler");
}

// Without a loader there is no camera, and the effects and the frame-time readout are skipped; the
// engine settings need only the render service and still apply.
void Settings::UpdateSettings(const std::string& name) {
    const PrefStore& prefs = runtime().prefs();
    auto* loader = runtime().findObjectOfType<SettingsLoader>();
    render::Camera* camera = loader ? loader->camera() : nullptr;
    auto* system = runtime().service<render::RenderSystem>();

    if (name == "ColorGrading") switchEffect<render::ColorGrading>(camera, prefs.getInt(keys::ColorGrading) == state::kYes);
    if (name == "ShowFPS" && camera) {
        GameObject& holder = camera->gameObject();
        FPS* readout = holder.getComponent<FPS>();
        // One readout at most, however often the setting is applied.
        if (prefs.getInt(keys::ShowFps) == state::kYes) {
            if (!readout) holder.addComponent<FPS>();
        } else if (readout) {
            runtime().destroy(*readout);
        }
    }
    if (name == "Bloom") switchEffect<render::Bloom>(camera, prefs.getInt(keys::Bloom) == state::kYes);
    // Engine settings apply once chosen; until then the renderer's defaults stay.
    auto chosen = [&](std::string_view key) { return system && prefs.contains(key); };
    if (name == "Resolution" && chosen(keys::Resolution)) {
        const int i = prefs.getInt(keys::Resolution);
        // Bounds the index by the shorter list: with 5 widths and 4 heights, the last usable
        // option is 3.
        const std::size_t options = std::min(resolutionListWidth.size(), resolutionListHeight.size());
        if (i < 0 || static_cast<std::size_t>(i) >= options) return;   // outside the list: left as it is
        const auto at = static_cast<std::size_t>(i);
        system->setResolution(resolutionListWidth[at], resolutionListHeight[at], true);
        // In full screen every camera found gets this one aspect, not only the loader's, whatever
        // the proportions of the chosen entry.
        if (system->fullScreen())
            for (render::Camera* c : runtime().findObjectsOfType<render::Camera>()) c->setAspect(kWideAspect);
        // A steering wheel's centre is a screen position, so the wheel's onStart() runs again, and
        // only after the new size is set.
        if (auto* wheel = runtime().findObjectOfType<vehicle::SteeringWheel>()) wheel->onStart();
    }
    // chosen() is also the null check: it is false without a render service, so `system` can be
    // dereferenced in these branches.
    if (name == "AntiAliasing" && chosen(keys::AntiAliasing)) applyAntiAliasing(*system, prefs.getInt(keys::AntiAliasing));
    if (name == "TextureSampler" && chosen(keys::TextureSampler)) applyTextureLimit(*system, prefs.getInt(keys::TextureSampler));
    if (name == "vSync" && chosen(keys::VSync)) applyVSync(*system, prefs.getInt(keys::VSync));
}

}  // namespace bayline::settings
