#pragma once
// Menu buttons that leave: load a scene by name behind a loading overlay, or quit the game.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class MainMenu final : public Component {
public:
    Ref<GameObject> Loading;   // the overlay shown while the named scene loads

    void LoadLevel(const std::string& name);
    void Exit();
};

}  // namespace bayline::menus
