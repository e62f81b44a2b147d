#include "menus/level_card.hpp"

#include <algorithm>

#include <fmt/format.h>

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
    if (ui::Text* t = title.get()) t->text = shown.name;
    if (ui::Text* t = description.get()) t->text = shown.description;
    if (ui::Text* t = details.get()) t->text = levelDetails(shown);
    if (ui::Image* bar = difficultyBar.get())
        bar->fillAmount = static_cast<float>(std::clamp(shown.difficulty, 1, kHardest)) / kHardest;
    if (ui::Text* t = unaided.get())
        t->text = runtime().prefs().getInt(state::keys::parkedUnaided(index)) == state::kYes ? unaidedText : "";
}

}  // namespace bayline::menus
