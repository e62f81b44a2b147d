#pragma once
// Chooses the panel the menu opens on from two hand-over keys a level can leave behind:
// "ToLevelSelection" opens the level list, else "Restart" opens the pause panel; each is
// reset once used.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class onCallCheck final : public Component {
public:
    Ref<GameObject> MainPanel;
    Ref<GameObject> LevelSelection;
    Ref<GameObject> PausePanel;

    void start() override;
};

}  // namespace bayline::menus
