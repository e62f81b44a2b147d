/*
 * Decides which part of one kind a car shows and switches the part objects to match. showFitted
 * asks shownItem for a number, then drives the subclass through itemCount and setItemShown, so the
 * saved state is read afresh on each call.
 */
#include "garage/part_holders.hpp"

#include "garage/leaving_scene.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

int PartHolder::shownItem() const {
    const PrefStore& prefs = runtime().prefs();
    const int fitted = prefs.getInt(fittedItemKey(kind(), carID));
    // The range is tested first, so an ownership key is only built for an item the holder lists.
    const bool usable = fitted >= 0 && fitted < itemCount() &&
                        prefs.getInt(ownedItemKey(kind(), carID, fitted)) == state::kYes;
    if (usable) return fitted;
    return stockItem >= 0 && stockItem < itemCount() ? stockItem : -1;
}

void PartHolder::showFitted() {
    const int shown = shownItem();
    // Hide first, so an object listed under two items ends up shown when either is fitted.
    for (int i = 0; i < itemCount(); ++i)
        if (i != shown) setItemShown(i, false);
    if (shown >= 0) setItemShown(shown, true);
}

const std::vector<Ref<GameObject>>* T_Rings::style(int item) const {
    const std::vector<Ref<GameObject>>* styles[kStyles] = {&Ring_0, &Ring_1, &Ring_2, &Ring_3, &Ring_4, &Ring_5,
                                                          &Ring_6, &Ring_7, &Ring_8, &Ring_9, &Ring_10};
    return item >= 0 && item < kStyles ? styles[item] : nullptr;
}

// Empty styles in the middle still count, which keeps item numbers equal to style numbers: with
// only Ring_0 and Ring_2 filled the result is 3.
int T_Rings::itemCount() const {
    int count = 0;
    for (int i = 0; i < kStyles; ++i)
        if (!style(i)->empty()) count = i + 1;
    return count;
}

void T_Rings::setItemShown(int item, bool shown) {
    if (const auto* objects = style(item))
        for (const auto& object : *objects) setActive(object, shown);
}

// The index is not checked here; showFitted passes only numbers from 0 to itemCount() - 1.
void T_Roof::setItemShown(int item, bool shown) { setActive(Roofs[static_cast<std::size_t>(item)], shown); }

void T_Spoiler::setItemShown(int item, bool shown) { setActive(Spoilers[static_cast<std::size_t>(item)], shown); }

PartHolder* displayedHolder(Runtime& runtime, ItemType kind) {
    for (PartHolder* holder : runtime.findObjectsOfType<PartHolder>())
        if (holder->kind() == kind && !leavingScene(holder->gameObject())) return holder;
    return nullptr;
}

}  // namespace bayline::garage
