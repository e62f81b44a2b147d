/*
 * Puts the stored sound and bloom choices in force as a scene starts. The ambient source and the
 * camera come first and the inactive settings panels last, so a panel's own choices land on top of
 * the bloom set here.
 */
#include "settings/settings_loader.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_effects.hpp"
#include "settings/settings.hpp"
#include "state/keys.hpp"

namespace bayline::settings {

namespace keys = state::keys;

render::Camera* SettingsLoader::camera() {
    // The tag search runs only while the reference is empty, and its result is kept for later
    // calls. Without a tagged object the result is null, so callers must check it.
    if (!mainCamera)
        if (GameObject* tagged = runtime().findWithTag("MainCamera")) mainCamera.reset(tagged->getComponent<render::Camera>());
    return mainCamera.get();
}

void SettingsLoader::start() {
    const PrefStore& prefs = runtime().prefs();
    if (audio::AudioSource* ambient = AmbiantSound.get()) {
        // A key never written reads 0, not kYes, so a fresh save starts silent.
        if (prefs.getInt(keys::AmbientSound) == state::kYes) ambient->play();
        else ambient->stop();
    }
    if (render::Camera* cam = camera())
        if (auto* effect = cam->getComponent<render::Bloom>()) effect->setEnabled(prefs.getInt(keys::AmplifyColor) == state::kYes);
    // A panel that has not opened yet would otherwise put its choices in force only then.
    for (Settings* panel : runtime().findObjectsOfType<Settings>(true))
        if (!panel->gameObject().activeInHierarchy()) panel->applyAll();
}

}  // namespace bayline::settings
