#include "garage/level_select.hpp"

#include <cmath>

#include "platform/core/event_list.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

namespace keys = state::keys;

namespace {
std::string twoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A stored time is only shown when it is a number a clock can hold.
long long wholeOf(float value) {
    if (!std::isfinite(value) || value < 0.0f) return 0;
    return static_cast<long long>(std::min(std::floor(value), 1.0e6f));
}

// Shows the first `shown` of one button's three stars; another stored value leaves them be.
void showStars(const std::vector<Ref<GameObject>>* stars[3], std::size_t i, int stored) {
    if (stored < 0 || stored > 3) return;
    for (int s = 0; s < 3; ++s)
        if (i < stars[s]->size()) setActive((*stars[s])[i], s < stored);
}
}  // namespace

std::string bestTimeText(float minutes, float seconds) {
    return twoDigits(wholeOf(minutes)) + ":" + twoDigits(wholeOf(seconds));
}

void LevelSelect::start() {
    PrefStore& prefs = runtime().prefs();
    temp = prefs.getInt(keys::LevelNum);
    for (std::size_t i = 0; i < Locks.size() && static_cast<long long>(i) < temp; ++i) setActive(Locks[i], false);
    const std::vector<Ref<GameObject>>* stars[3] = {&star1Level, &star2Level, &star3Level};
    for (std::size_t i = 0; i < bestTime.size(); ++i) {
        const int level = static_cast<int>(i);
        if (ui::Text* label = bestTime[i].get())
            label->text = bestTimeText(prefs.getFloat(keys::minutes(level)), prefs.getFloat(keys::seconds(level)));
        showStars(stars, i, prefs.getInt(keys::star(level)));
    }
}

void LevelSelect::SelectLevel(int id) {
    if (id < 0 || id >= temp) return;   // a locked level ignores the press
    tempID = id;
    setActive(selectDialog, true);
}

void LevelSelect::SelectLevelNow() {
    setActive(loading, true);
    if (!inGarage) {
        // The pause menu this grid sits in unpauses first, so the reloaded level runs with
        // sound and at normal speed. It is reached by its scene name, as a button reaches it.
        for (GameObject* o = &gameObject(); o; o = o->parent())
            if (findComponentByType(*o, "PauseMen", 0)) {
                EventList resume;
                resume.calls.push_back({o, "PauseMen", "Resume", std::nullopt});
                resume.invoke();
                break;
            }
    }
    runtime().prefs().setInt(keys::LevelId, tempID);
    const bool loaded = inGarage ? runtime().loadScene(levelName).ok()
                                 : runtime().loadScene(runtime().activeScene()->name()).ok();
    // A scene missing from the build is logged; the grid stays usable instead of covered.
    if (!loaded) setActive(loading, false);
}

std::vector<std::string> LevelSelect::checkLimits() const {
    std::vector<std::string> problems;
    for (const auto* stars : {&star1Level, &star2Level, &star3Level})
        if (stars->size() < bestTime.size())
            problems.push_back("each star list needs an entry for every best-time label (" +
                               std::to_string(bestTime.size()) + ")");
    return problems;
}

}  // namespace bayline::garage
