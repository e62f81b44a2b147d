/*
 * Fills a level's card from the carousel data in awake, and later redoes just the details line.
 * showDetails remembers the language code it composed the line in, and update compares that with
 * the current code each frame, composing again on a difference. The title, the description and the
 * unaided note go through the label functions instead.
 */
#include "menus/level_card.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "i18n/labels.hpp"
#include "menus/carousel_data.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::menus {

void LevelCard::awake() {
    const auto data = carouselLevels(runtime().assets());
    const CarouselLevel* level = data->find(index);
    // A level the data does not know yet still gets a readable card.
    const CarouselLevel fallback{index, fmt::format("Level {}", index + 1), "", 1, 0, 0, 0, 0, {}};
    const CarouselLevel& shown = level ? *level : fallback;
    // The English texts stay while a table lacks the level's entries.
    if (ui::Text* t = title.get()) t->text = shown.name;
    if (ui::Text* t = description.get()) t->text = shown.description;
    // Label keys count from 1 with two digits, so index 0 asks for LEVEL_NAME_01 and index 11 for
    // LEVEL_NAME_12.
    i18n::setLabel(title, fmt::format("LEVEL_NAME_{:02}", index + 1));
    i18n::setLabel(description, fmt::format("LEVEL_DESC_{:02}", index + 1));
    showDetails();
    // Difficulty 7 fills 0.7 of the bar; 0 is raised to 1 and fills 0.1, and 15 is cut to a full
    // bar.
    if (ui::Image* bar = difficultyBar.get())
        bar->fillAmount = static_cast<float>(std::clamp(shown.difficulty, 1, kHardest)) / kHardest;
    if (ui::Text* t = unaided.get()) {
        if (runtime().prefs().getInt(state::keys::parkedUnaided(index)) == state::kYes) i18n::setLabel(t, unaidedText);
        else i18n::setUntranslated(t, "");
    }
}

void LevelCard::showDetails() {
    ui::Text* t = details.get();
    if (!t) return;
    const auto data = carouselLevels(runtime().assets());
    const CarouselLevel* level = data->find(index);
    // With its counts at zero, an unknown level reads as "Open lot".
    const CarouselLevel fallback{index, "", "", 1, 0, 0, 0, 0, {}};
    Runtime& game = runtime();
    t->text = levelDetails(level ? *level : fallback, [&game](const std::string& key, const std::string& english,
                                                              const std::vector<std::string>& values) {
        return i18n::text(game, key, english, values);
    });
    detailsLanguage_ = i18n::I18n::of(game).currentCode();
}

void LevelCard::update() {
    if (i18n::I18n::of(runtime()).currentCode() != detailsLanguage_) showDetails();
}

}  // namespace bayline::menus
