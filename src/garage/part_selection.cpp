/*
 * Runs one shop panel for the kind given at construction. Each press looks up the displayed car's
 * holder again, then either fits an owned item through the saved state or hands the item to
 * T_Shop. Labels are filled once at start, while locks and marks are refreshed by later calls.
 */
#include "garage/part_selection.hpp"

#include "garage/t_shop.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

void PartSelection::start() {
    tShop.reset(runtime().findObjectOfType<T_Shop>());
    if (const T_Shop* shop = tShop.get()) {
        const T_Shop::Kind table = shop->kindTable(kind_);
        for (std::size_t i = 0; i < table.priceTexts.size() && i < table.price.size(); ++i)
            if (ui::Text* label = table.priceTexts[i].get()) label->text = std::to_string(table.price[i]);
    }
    UpdateLocks();
}

void PartSelection::UpdateLocks() {
    PartHolder* holder = displayedHolder(runtime(), kind_);
    // The subclass reference and the marks are updated before the early return, so they follow the
    // car even without a shop.
    remember(holder);
    markFitted();
    const T_Shop* shop = tShop.get();
    if (!shop || !holder) return;
    const T_Shop::Kind table = shop->kindTable(kind_);
    const PrefStore& prefs = runtime().prefs();
    // The shorter list sets the end: six prices and four lock signs update items 0 to 3.
    for (std::size_t i = 0; i < table.price.size() && i < table.locks.size(); ++i)
        setActive(table.locks[i], prefs.getInt(ownedItemKey(kind_, holder->carID, static_cast<int>(i))) != state::kYes);
}

void PartSelection::select(int id) {
    PartHolder* holder = displayedHolder(runtime(), kind_);
    remember(holder);
    T_Shop* shop = tShop.get();
    if (!holder || !shop) return;
    if (id < 0 || static_cast<std::size_t>(id) >= shop->kindTable(kind_).price.size()) {
        log::error("garage", "{} panel: item {} is not on sale", itemWord(kind_), id);
        return;
    }
    const int car = holder->carID;
    PrefStore& prefs = runtime().prefs();
    if (prefs.getInt(ownedItemKey(kind_, car, id)) == state::kYes) {
        // The number must be stored before showFitted, which reads it back to choose the part;
        // markFitted then reads the same result.
        prefs.setInt(fittedItemKey(kind_, car), id);
        holder->showFitted();
        markFitted();
        shop->ShowWindow(false);
        return;
    }
    shop->offer(car, id, kind_);
}

void PartSelection::markFitted() {
    const PartHolder* holder = displayedHolder(runtime(), kind_);
    // With no holder the number is -1, which matches no index, so every mark is hidden.
    const int fitted = holder ? holder->shownItem() : -1;
    for (std::size_t i = 0; i < fittedMarks.size(); ++i) setActive(fittedMarks[i], static_cast<int>(i) == fitted);
}

void T_RingSelection::SelectRing(int id) { select(id); }
void T_RoofSelection::SelectRoof(int id) { select(id); }
void T_SpoilerSelection::SelectSpoiler(int id) { select(id); }

}  // namespace bayline::garage
