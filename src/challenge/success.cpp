/*
 * Handles the end-of-attempt buttons by putting up the loading text and then asking the runtime
 * for a scene. Moving to the next level goes through the stored level number, which is raised
 * before the same scene is loaded again. The help overlay is looked up once, by a sequence begun
 * at start.
 */
#include "challenge/success.hpp"

#include "challenge/parking_manager.hpp"
#include "i18n/labels.hpp"
#include "menus/level_loader.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::challenge {

void Success::start() { startSequence("findManager", findManager()); }

Sequence Success::findManager() {
    // Until this wait is over helper_ is empty, so ActiveHelper does nothing.
    co_await endOfFrame();
    GameObject* holder = runtime().findWithTag("Manager");
    manager.reset(holder ? holder->getComponent<ParkingManager>() : nullptr);
    if (ParkingManager* m = manager.get()) helper_ = m->Helper;
}

void Success::ActiveHelper() {
    if (GameObject* helper = helper_.get()) helper->setActive(!helper->activeSelf());
}

void Success::showLoading() {
    i18n::setLabel(LoadingTXT, "LOADING_DOTS");
}

void Success::Continue() {
    showLoading();
    PrefStore& prefs = runtime().prefs();
    const int next = prefs.getInt(state::keys::LevelId) + 1;
    const auto* loader = runtime().findObjectOfType<menus::LevelLoader>(true);
    // With 10 levels and 9 stored, next is 10 and the garage is loaded instead. Without a loader
    // no upper bound is checked.
    if (loader && (next < 0 || static_cast<std::size_t>(next) >= loader->Levels.size())) {
        (void)runtime().loadScene(garageName);   // past the last level: back to the grid
        return;
    }
    prefs.setInt(state::keys::LevelId, next);
    if (const Scene* scene = runtime().activeScene()) (void)runtime().loadScene(scene->name());
}

void Success::Retry() {
    showLoading();
    if (const Scene* scene = runtime().activeScene()) (void)runtime().loadScene(scene->name());
}

void Success::Exit() {
    showLoading();
    (void)runtime().loadScene(garageName);
}

}  // namespace bayline::challenge
