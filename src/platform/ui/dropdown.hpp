#pragma once
// Dropdown: a choice among text options, shown in its caption.
//
// A click opens the option list below the control (above it when there is no room below),
// over the rest of its canvas, with a transparent blocker behind it over the whole canvas:
// a click on an option chooses it and closes the list; a click anywhere else only closes
// it. The list and blocker are ordinary UI objects ("Dropdown List", "Blocker") added as
// the last children of the root canvas object while the list is open.
//
// Value events: setValue() clamps to the options (0 with no options), updates the caption
// and fires onValueChanged with the new int when the value changes, from a choice in the
// list or from code alike. Loading a scene sets the stored value without an event (held
// within the options, silently, when the control is enabled and when it starts);
// setValueWithoutNotify() does the same from code. After changing `options` from code,
// refreshShownValue() updates the caption. The console's `call PATH Dropdown.setValue 2`
// acts as code does.
#include <string>
#include <vector>

#include "platform/core/event_list.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/selectable.hpp"

namespace bayline::ui {

class Dropdown final : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    EventList onValueChanged;   // called with the new option index (int)

    [[nodiscard]] int value() const { return value_; }
    void setValue(int value);
    void setValueWithoutNotify(int value);
    void refreshShownValue();

    void show();
    void hide();
    [[nodiscard]] bool isExpanded() const { return static_cast<bool>(list_); }

    void onEnable() override;
    void start() override;   // options set from code after adding the control show too
    void onDisable() override;
    [[nodiscard]] bool handles(EventTriggerType type) const override;

protected:
    void pointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    friend void registerUiComponents(Registry& registry);
    [[nodiscard]] int clampValue(int v) const;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace bayline::ui
