/*
 * Carries a purchase from a locked item to the car in two steps that share carID, itemID and
 * itemType: offer fills them and opens the window, and BuyItem later reads them back, so a new
 * offer replaces the one before. kindTable picks the price, lock and label columns of a kind,
 * indexed by item number. A completed purchase goes to the wallet and the store first, then to the
 * lock, the displayed part and the selection panels.
 */
#include "garage/t_shop.hpp"

#include "garage/part_holders.hpp"
#include "garage/part_selection.hpp"
#include "garage/t_money.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

namespace {
constexpr int kPurchaseSound = 0;
constexpr int kRefusalSound = 1;
}  // namespace

void T_Shop::awake() { tMoney.reset(runtime().findObjectOfType<T_Money>(true)); }

// The returned Kind holds references to this component's vectors, so no list is copied and it must
// not outlive the shop. Ring leaves the switch for the final return, which also serves a number
// outside the enum.
T_Shop::Kind T_Shop::kindTable(ItemType kind) const {
    switch (kind) {
    case ItemType::Roof: return {roofPrice, roofLocks, roofPriceTexts};
    case ItemType::Spoiler: return {spoilerPrice, spoilerLocks, spoilerPriceTexts};
    case ItemType::Ring: break;
    }
    return {ringPrice, ringLocks, ringPriceTexts};
}

void T_Shop::ShowWindow(bool state) { setActive(shopWindow, state); }

void T_Shop::offer(int car, int item, ItemType kind) {
    carID = car;
    itemID = item;
    itemType = kind;
    const Kind table = kindTable(kind);
    // The sign is tested before the cast, because -1 as std::size_t would be a huge number. An
    // item outside the price list does not touch the label.
    if (ui::Text* label = offerPriceText.get(); label && item >= 0 && static_cast<std::size_t>(item) < table.price.size())
        label->text = std::to_string(table.price[static_cast<std::size_t>(item)]) + " $";
    ShowWindow(true);
}

void T_Shop::BuyItem() {
    // The pending kind may come from a scene or the console as any number.
    const std::optional<ItemType> kind = itemTypeNumbered(static_cast<int>(itemType));
    T_Money* wallet = tMoney.get();
    if (kind && wallet) {
        const Kind table = kindTable(*kind);
        // An item without a price is logged and ends without a charge. The balance test after it
        // refuses only when the wallet holds less, so 500 coins buy a part at 500 and leave 0.
        if (itemID < 0 || static_cast<std::size_t>(itemID) >= table.price.size()) {
            log::error("garage", "purchase window: {} item {} is not on sale", itemWord(*kind), itemID);
        } else if (const int price = table.price[static_cast<std::size_t>(itemID)]; wallet->totalMoney < price) {
            wallet->PlayAudio(kRefusalSound);
            setActive(wallet->showOfferWindow, true);
        } else {
            // The price is widened before it is negated, and addCoins keeps the result within int
            // range.
            wallet->totalMoney = addCoins(wallet->totalMoney, -static_cast<long long>(price));
            wallet->UpdateDisplay();
            PrefStore& prefs = runtime().prefs();
            prefs.setInt(wallet->totalMoneyKey, wallet->totalMoney);
            prefs.setInt(ownedItemKey(*kind, carID, itemID), state::kYes);
            prefs.setInt(fittedItemKey(*kind, carID), itemID);
            // The lock list can be shorter than the price list, so it has its own bounds test.
            if (static_cast<std::size_t>(itemID) < table.locks.size()) setActive(table.locks[static_cast<std::size_t>(itemID)], false);
            // This and the panel refresh come after the owned and fitted keys are stored. The
            // holder is asked only when it shows the car that was paid for.
            if (PartHolder* holder = displayedHolder(runtime(), *kind); holder && holder->carID == carID) holder->showFitted();
            for (PartSelection* panel : runtime().findObjectsOfType<PartSelection>(true))
                if (panel->kind() == *kind) panel->markFitted();
            wallet->PlayAudio(kPurchaseSound);
            if (audio::AudioSource* sound = boxSound.get()) sound->play();
        }
    }
    ShowWindow(false);
}

std::vector<std::string> T_Shop::checkLimits() const {
    std::vector<std::string> problems;
    for (const ItemType kind : {ItemType::Ring, ItemType::Roof, ItemType::Spoiler}) {
        const Kind table = kindTable(kind);
        const std::string word = itemWord(kind);
        std::string lower = word;
        // Turns the leading capital into a small letter by ASCII distance, 'R' to 'r', so that
        // messages name the fields as they are declared. The word must begin with an ASCII capital
        // for this to work.
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        if (table.locks.size() != table.price.size() || table.priceTexts.size() != table.price.size())
            problems.push_back(lower + "Price, " + lower + "Locks and " + lower + "PriceTexts need one entry per item (" +
                               std::to_string(table.price.size()) + " prices, " + std::to_string(table.locks.size()) +
                               " locks, " + std::to_string(table.priceTexts.size()) + " labels)");
        for (int price : table.price)
            if (price < 0) problems.push_back(lower + "Price must not hold a negative price");
    }
    if (ringPrice.size() > static_cast<std::size_t>(T_Rings::kStyles))
        problems.push_back("ringPrice lists more rims than a car holds (" + std::to_string(T_Rings::kStyles) + ")");
    return problems;
}

}  // namespace bayline::garage
