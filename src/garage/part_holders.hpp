#pragma once
// The part holders on every car model: each names the car by number and lists the car's
// part objects of one kind. When the car starts, and whenever the garage fits a part, the
// holder shows the fitted item ("2RingID" and the like) if that item is owned, otherwise
// its stock item (the part the car comes with; none when it is -1), and hides the other
// items. A fitted number outside the lists shows the stock item too.
#include <string>
#include <vector>

#include "garage/item_type.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class PartHolder : public Component {
public:
    int carID = 0;
    int stockItem = 0;

    // At creation, so the first frame drawn already shows the fitted parts.
    void awake() override { showFitted(); }

    // Shows the item the saved state fits to car `carID` (see above).
    void showFitted();
    [[nodiscard]] int shownItem() const;

    [[nodiscard]] virtual ItemType kind() const = 0;
    [[nodiscard]] virtual int itemCount() const = 0;

protected:
    virtual void setItemShown(int item, bool shown) = 0;
};

// Rims: style i is one object per wheel (Ring_i).
class T_Rings final : public PartHolder {
public:
    static constexpr int kStyles = 11;
    std::vector<Ref<GameObject>> Ring_0, Ring_1, Ring_2, Ring_3, Ring_4, Ring_5, Ring_6, Ring_7, Ring_8, Ring_9, Ring_10;

    [[nodiscard]] ItemType kind() const override { return ItemType::Ring; }
    // The styles up to the last one that lists any object.
    [[nodiscard]] int itemCount() const override;

private:
    void setItemShown(int item, bool shown) override;
    [[nodiscard]] const std::vector<Ref<GameObject>>* style(int item) const;
};

class T_Roof final : public PartHolder {
public:
    std::vector<Ref<GameObject>> Roofs;
    T_Roof() { stockItem = -1; }   // no roof comes with a car

    [[nodiscard]] ItemType kind() const override { return ItemType::Roof; }
    [[nodiscard]] int itemCount() const override { return static_cast<int>(Roofs.size()); }

private:
    void setItemShown(int item, bool shown) override;
};

class T_Spoiler final : public PartHolder {
public:
    std::vector<Ref<GameObject>> Spoilers;

    void SetSpoiler(int /*id*/, bool /*state*/) {}   // bound by older panels; does nothing

    [[nodiscard]] ItemType kind() const override { return ItemType::Spoiler; }
    [[nodiscard]] int itemCount() const override { return static_cast<int>(Spoilers.size()); }

private:
    void setItemShown(int item, bool shown) override;
};

// The holder of that kind on the car on display: a browsed-away car waiting for its
// end-of-frame removal does not count.
[[nodiscard]] PartHolder* displayedHolder(Runtime& runtime, ItemType kind);

}  // namespace bayline::garage
