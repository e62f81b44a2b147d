/*
 * Sets up the level scene and runs its pause menu. At start it turns the stored level and colour
 * into usable indices, switches on the layout, places the car and camera and applies the sound
 * settings. From then on, releasing Escape toggles the pause unless a panel or the state of the
 * level blocks it. Pausing sets the time scale to 0; resuming, going to the menu or starting the
 * level scene sets it back to 1.
 */
#include "levelplay/level_manager.hpp"

#include <fmt/format.h>

#include "ads/ad_requests.hpp"
#include "i18n/labels.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/on_colision.hpp"
#include "levelplay/scene_indices.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::levelplay {
namespace {
// A reference that is not set counts as inactive, so a scene without one of the panels does not
// block Escape.
bool isActive(const Ref<GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

std::string LevelManager::levelLabel(int levelIndex) {
    const int n = levelIndex + 1;
    return n <= 8 ? fmt::format("Level 0{}", n) : fmt::format("Level {}", n);
}

std::string LevelManager::levelNumber(int levelIndex) {
    const int n = levelIndex + 1;
    return n <= 8 ? fmt::format("0{}", n) : fmt::format("{}", n);
}

// Collects the problems instead of stopping at the first; an empty result means none were found. A
// level with several references missing gives one entry, and start still tests the references
// itself.
std::vector<std::string> LevelManager::checkLimits() const {
    std::vector<std::string> problems;
    if (Levels.empty()) problems.push_back("Levels needs at least one level");
    if (carColors.empty()) problems.push_back("carColors needs at least one colour");
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const LevelData& l = Levels[i];
        if (!l.LevelPrefab || !l.CarPosition || !l.CameraStartAngle)
            problems.push_back(fmt::format("Levels[{}] needs LevelPrefab, CarPosition and CameraStartAngle", i));
    }
    return problems;
}

void LevelManager::start() {
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    // Restart can load this scene from a paused game without touching the time scale, so it is
    // reset here, ahead of the early return.
    rt.time().timeScale = 1.0f;
    // Both lists are indexed below, and an empty one has no valid index to fall back on.
    if (Levels.empty() || carColors.empty()) {
        log::error("levels", "LevelManager on \"{}\" has no levels or colours; the level does not start", gameObject().name);
        return;
    }
    // A save can hold any index ("next level" on the last layout writes one past the end).
    Currentlevel = state::readStoredIndex(prefs, state::keys::CurrentLevel, Levels.size());
    const int color = state::readStoredIndex(prefs, state::keys::CurrentColor, carColors.size());
    if (render::MeshRenderer* body = carBody.get()) {
        if (auto material = body->material()) material->setColor(carColors[color]);
    }

    const LevelData& level = Levels[Currentlevel];
    // Only the chosen layout is touched; the others have to be inactive in the scene already, or
    // they would show together with it.
    setActive(level.LevelPrefab, true);
    if (GameObject* car = Car.get(); car && level.CarPosition) {
        car->transform().setPosition(level.CarPosition->transform().position());
        car->transform().setRotation(level.CarPosition->transform().rotation());
    }
    if (GameObject* rig = Camera.get(); rig && level.CameraStartAngle) {
        rig->transform().setRotation(level.CameraStartAngle->transform().rotation());
        rig->transform().setPosition(level.CameraStartAngle->transform().position());
    }
    i18n::setLabel(Level, "LEVEL_TITLE", {levelNumber(Currentlevel)});
    if (audio::AudioSource* music = MianSound.get()) {
        music->setVolume(prefs.getFloat(state::keys::Volume));
        if (prefs.getInt(state::keys::Sound) == 0) music->stop();
    }
}

void LevelManager::update() {
    const auto* in = runtime().service<input::Input>();
    // Acts on the release of the key, so holding Escape does not flip the pause every frame.
    if (!in || !in->getKeyUp(input::Key::Escape)) return;
    const Getter* getter = Getter::instance.get();
    // In these states a toggle would change the time scale and the controls underneath: with the
    // settings panel open, Escape would otherwise resume the game behind it. The park button is in
    // the list because it shows that the car has been accepted. A missing Getter does not block.
    const bool blocked = isActive(Information) || isActive(levelFailPanel) || isActive(levelComPanel) ||
                         (getter && getter->crashcount == 0) || isActive(parkingBtn) || isActive(SettingPanel) ||
                         levelIsLost(runtime());
    if (blocked) return;
    // The panel's own active flag is the only record of being paused, so onPause and onResume must
    // keep it in step with the time scale.
    if (isActive(PausePanel)) onResume();
    else onPause();
}

void LevelManager::onPause() {
    ads::showBanner();
    ads::showSequence(1);
    runtime().time().timeScale = 0.0f;
    log::info("levels", "time scale {}", runtime().time().timeScale);
    setActive(controls, false);
    setActive(PauseBtn, false);
    setActive(PausePanel, true);
}

void LevelManager::onResume() {
    ads::hideBanner();
    runtime().time().timeScale = 1.0f;
    setActive(controls, true);
    setActive(PausePanel, false);
    setActive(PauseBtn, true);
}

void LevelManager::onMainMenu() {
    // The time scale belongs to the runtime and not to the scene; leaving a paused game without
    // this would load the menu with time stopped.
    runtime().time().timeScale = 1.0f;
    (void)runtime().loadScene(kMenuScene);
}

void LevelManager::Restart() {
    ads::hideBanner();
    (void)runtime().loadScene(kLevelScene);
}

void LevelManager::toLevelSelection() {
    // Builds on the index start settled on, not on the stored value, so start must have run. From
    // index 3 it stores 4, and the reloaded level scene reads that. With five layouts, index 4
    // stores 5, which start passes through readStoredIndex before using it.
    runtime().prefs().setInt(state::keys::CurrentLevel, Currentlevel + 1);
    ads::hideBanner();
    (void)runtime().loadScene(kLevelScene);
}

// The pause panel and the time scale stay as they are, so closing the settings returns to the same
// paused or running game.
void LevelManager::toSettings() { setActive(SettingPanel, true); }

void LevelManager::skipLevel() {}

}  // namespace bayline::levelplay
