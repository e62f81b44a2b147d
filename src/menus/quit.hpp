#pragma once
// The quit-confirmation panel: the back key opens and closes it (not while the settings
// panel is open), and its confirm button quits the game.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class Quit final : public Component {
public:
    Ref<GameObject> QuitPanel;
    Ref<GameObject> SettingsPanel;

    void update() override;
    void onQuit();
};

}  // namespace bayline::menus
