/*
 * Copies the stored counters into text labels and the experience points into a bar. Starting and
 * refreshing share LoadState, which only reads the store and can be repeated freely.
 */
#include "settings/statistics.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "settings/readout_texts.hpp"
#include "state/keys.hpp"

namespace bayline::settings {

namespace keys = state::keys;

namespace {

// An unset label is skipped, so a panel may show just some of the counters.
void show(const Ref<ui::Text>& label, std::string text) {
    if (ui::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

void Statistics::start() { LoadState(); }

void Statistics::LoadState() {
    const PrefStore& prefs = runtime().prefs();
    show(TotalPassed, fmt::format("{}", prefs.getInt(keys::TotalPassed)));
    show(TotalFailed, fmt::format("{}", prefs.getInt(keys::TotalFailed)));
    show(PassedLevels, fmt::format("{}", prefs.getInt(keys::PassedLevels)));
    show(TotalCollisions, fmt::format("{}", prefs.getInt(keys::TotalCollisions)));
    show(TotalScores, fmt::format(fmt::runtime(texts::kCoins), prefs.getInt(keys::Coins)));
    ui::Slider* bar = levelXP.get();
    // Without a bar the experience label keeps its old text too.
    if (!bar) return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
    // maximum of 100, 250 points become 100, and the label then shows the bar's value rather than
    // the stored 250.
    bar->setValue(std::clamp(static_cast<float>(prefs.getInt(keys::LevelXp)), 0.0f, std::max(bar->maxValue, 0.0f)));
    show(levelXpTXT, fmt::format("{}", bar->value()));
}

}  // namespace bayline::settings
