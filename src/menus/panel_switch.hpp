#pragma once
// Opens and closes menu panels from buttons ("PanelSwitch.Show" with the panel as the
// argument), so a page's buttons need no component of their own.
#include "platform/core/component.hpp"

namespace bayline::menus {

class PanelSwitch final : public Component {
public:
    void Show(GameObject* panel);
    void Hide(GameObject* panel);
};

}  // namespace bayline::menus
