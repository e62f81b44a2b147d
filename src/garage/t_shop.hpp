#pragma once
// The garage's purchase window for body parts, shared by the rim, roof and spoiler panels.
// A press on a locked item leaves one pending purchase here (car, item, kind) and opens the
// window; BuyItem pays for it when the wallet holds at least the price (an exact balance is
// enough), marks it owned and fitted for that car and shows it on the car; short of the
// price it plays the refusal sound and opens the wallet's coin offer. Either way the window
// closes.
#include <string>
#include <vector>

#include "garage/item_type.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioSource;
}
namespace bayline::ui {
class Text;
}

namespace bayline::garage {

class T_Money;

class T_Shop final : public Component {
public:
    Ref<GameObject> shopWindow;
    int carID = 0;
    int itemID = 0;
    ItemType itemType = ItemType::Ring;
    Ref<audio::AudioSource> boxSound;
    std::vector<int> ringPrice;
    std::vector<Ref<GameObject>> ringLocks;
    std::vector<Ref<ui::Text>> ringPriceTexts;
    std::vector<int> roofPrice;
    std::vector<Ref<GameObject>> roofLocks;
    std::vector<Ref<ui::Text>> roofPriceTexts;
    std::vector<int> spoilerPrice;
    std::vector<Ref<GameObject>> spoilerLocks;
    std::vector<Ref<ui::Text>> spoilerPriceTexts;
    Ref<T_Money> tMoney;
    Ref<ui::Text> offerPriceText;   // the pending item's price in the window (" $" added)

    void awake() override;

    void ShowWindow(bool state);
    void BuyItem();

    // One kind's columns, by item number.
    struct Kind {
        const std::vector<int>& price;
        const std::vector<Ref<GameObject>>& locks;
        const std::vector<Ref<ui::Text>>& priceTexts;
    };
    [[nodiscard]] Kind kindTable(ItemType kind) const;
    // Leaves the purchase of `item` of `kind` for `car` pending and opens the window.
    void offer(int car, int item, ItemType kind);

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::garage
