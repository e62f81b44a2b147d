/*
 * Drives the level carousel: it shows one level at a time, opens the buttons of unlocked levels,
 * paints the display car and starts the chosen level. The lists run in parallel, so one level
 * index picks the button, lock, layout, surroundings and car position. CurrentLevel holds the
 * level on show; stepping changes just that member, and onClickLevel writes the index to the
 * preferences when a level is started.
 */
#include "menus/on_level_selection.hpp"

#include <fmt/format.h>

#include "ads/ad_requests.hpp"
#include "i18n/labels.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::menus {
namespace {

namespace keys = state::keys;

// Gives null both for an index outside the list and for an entry whose handle gives null, so
// callers need a single test.
template <typename T>
T* entry(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get()
                                                                          : nullptr;
}

}  // namespace

// Pads to two digits: index 8 gives "LEVEL 09" and index 9 gives "LEVEL 10".
std::string onLevelSelection::levelLabel(int levelIndex) {
    const int shown = levelIndex + 1;
    return levelIndex < 9 ? fmt::format("LEVEL 0{}", shown) : fmt::format("LEVEL {}", shown);
}

std::string onLevelSelection::levelNumber(int levelIndex) {
    const int shown = levelIndex + 1;
    return levelIndex < 9 ? fmt::format("0{}", shown) : fmt::format("{}", shown);
}

// A list longer than the level count passes; one that is too short is reported with its name and
// size.
std::vector<std::string> onLevelSelection::checkLimits() const {
    std::vector<std::string> problems;
    auto perLevel = [&](const char* name, std::size_t size) {
        if (size < static_cast<std::size_t>(kLevelCount))
            problems.push_back(fmt::format("{} needs an entry for each of the {} levels (it has {})", name, kLevelCount, size));
    };
    perLevel("LevelBtn", LevelBtn.size());
    perLevel("LockImg", LockImg.size());
    perLevel("levels", levels.size());
    perLevel("levelsEnv", levelsEnv.size());
    perLevel("carPositions", carPositions.size());
    if (carColors.empty()) problems.push_back("carColors needs at least one colour");
    return problems;
}

void onLevelSelection::start() {
    PrefStore& prefs = runtime().prefs();
    // An edited save, or "next level" taken on the last level, can hold any index.
    CurrentLevel = state::readStoredIndex(prefs, keys::CurrentLevel, kLevelCount);
    showLevel(true);
    i18n::setLabel(levelText, "LEVEL_LABEL", {levelNumber(CurrentLevel)});
    prefs.setInt(keys::level(0), state::kOn);   // the first level is always open
    // Comes after the write above, so that the first level's button opens in this same pass even
    // on a new save.
    LevelCheck();
    // The car shows the paint the level will use, from the first frame.
    paintShowcase();
}

// Works in one direction: it enables buttons and hides locks for levels stored as on, and leaves
// the others as they are. A locked level therefore has to start out locked in the scene.
void onLevelSelection::LevelCheck() {
    const PrefStore& prefs = runtime().prefs();
    for (std::size_t i = 0; i < LevelBtn.size(); ++i) {
        if (prefs.getInt(keys::level(static_cast<int>(i))) != state::kOn) continue;
        if (ui::Button* button = LevelBtn[i].get()) button->interactable = true;
        setActive(entry(LockImg, static_cast<int>(i)), false);
    }
}

void onLevelSelection::nextLevel() {
    // Stops at the last level instead of wrapping round to the first.
    if (CurrentLevel >= kLevelCount - 1) return;
    step(+1);
}

void onLevelSelection::prevLevel() {
    if (CurrentLevel < 1) return;
    step(-1);
}

void onLevelSelection::step(int by) {
    // showLevel acts on CurrentLevel, so the old level must be hidden before the index changes;
    // otherwise both would stay on show.
    showLevel(false);
    CurrentLevel += by;
    showLevel(true);
    // Position only: the car keeps facing the way the scene set it.
    if (GameObject* spot = entry(carPositions, CurrentLevel); spot && car)
        car->transform().setPosition(spot->transform().position());
    i18n::setLabel(levelText, "LEVEL_LABEL", {levelNumber(CurrentLevel)});
}

void onLevelSelection::showLevel(bool shown) {
    setActive(entry(levels, CurrentLevel), shown);
    setActive(entry(levelsEnv, CurrentLevel), shown);
}

// The choice goes to the preferences first, because paintShowcase reads the colour index back from
// there.
void onLevelSelection::slectColor(int clr) {
    runtime().prefs().setInt(keys::CurrentColor, clr);
    paintShowcase();
}

void onLevelSelection::paintShowcase() {
    const int stored = state::readStoredIndex(runtime().prefs(), keys::CurrentColor, carColors.size());
    if (carColors.empty()) return;
    if (render::MeshRenderer* body = carBody.get())
        if (auto material = body->material()) material->setColor(carColors[static_cast<std::size_t>(stored)]);
}

void onLevelSelection::Play() {
    const ui::Button* button = entry(LevelBtn, CurrentLevel);
    // LevelCheck makes the button of an open level interactable, and that flag decides here
    // whether the level may start.
    if (!button || !button->interactable) return;
    setActive(menu, false);
    onClickLevel(CurrentLevel);
}

void onLevelSelection::onClickLevel(int index) {
    ads::hideBanner();
    ads::showSequence(0);
    PrefStore& prefs = runtime().prefs();
    // Stored before the loading screen is shown, since showing it sets off the load of the level
    // scene, which has to find the new index.
    prefs.setInt(keys::CurrentLevel, index);
    // The device shows its spinner until the loading screen has the level ready.
    if (auto* device = runtime().service<device::Device>()) device->startBusyIndicator();
    setActive(LoadingScreen, true);
    if (prefs.getInt(keys::Sound) == state::kOn)
        if (audio::AudioSource* start = source.get()) start->play();
}

}  // namespace bayline::menus
