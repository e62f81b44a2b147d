#pragma once
// The rim, roof and spoiler panels of the garage: one button per item with a price label
// and a lock sign over every item the car on display does not own. Pressing an owned item
// fits it (stored for that car and shown on the model) and closes the purchase window;
// pressing a locked item leaves it pending in the purchase window (T_Shop) and opens it.
// Lock signs follow the car on display only when UpdateLocks runs (bound to the browse
// buttons), and after a purchase, for the item bought. A mark shows which item is fitted.
#include <vector>

#include "garage/item_type.hpp"
#include "garage/part_holders.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class T_Shop;

// What the three panels share; each panel names its kind.
class PartSelection : public Component {
public:
    Ref<T_Shop> tShop;
    std::vector<Ref<GameObject>> fittedMarks;   // by item: shown on the item the car wears

    void start() override;
    void UpdateLocks();
    // Shows the mark of the item the car on display wears, hides the others.
    void markFitted();
    [[nodiscard]] ItemType kind() const { return kind_; }

protected:
    explicit PartSelection(ItemType kind) : kind_(kind) {}
    // Fits or offers item `id` on the car on display.
    void select(int id);
    virtual void remember(PartHolder* holder) = 0;

private:
    ItemType kind_;
};

class T_RingSelection final : public PartSelection {
public:
    Ref<T_Rings> rings;
    T_RingSelection() : PartSelection(ItemType::Ring) {}
    void SelectRing(int id);

private:
    void remember(PartHolder* holder) override { rings.reset(dynamic_cast<T_Rings*>(holder)); }
};

class T_RoofSelection final : public PartSelection {
public:
    Ref<T_Roof> roofs;
    T_RoofSelection() : PartSelection(ItemType::Roof) {}
    void SelectRoof(int id);

private:
    void remember(PartHolder* holder) override { roofs.reset(dynamic_cast<T_Roof*>(holder)); }
};

class T_SpoilerSelection final : public PartSelection {
public:
    Ref<T_Spoiler> spoilers;
    T_SpoilerSelection() : PartSelection(ItemType::Spoiler) {}
    void SelectSpoiler(int id);

private:
    void remember(PartHolder* holder) override { spoilers.reset(dynamic_cast<T_Spoiler*>(holder)); }
};

}  // namespace bayline::garage
