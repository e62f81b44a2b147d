#pragma once
// A scene utility for buttons: show, hide or toggle an object, load a scene behind a
// loading overlay, open a web address, quit; the back key toggles the exit dialog. When it
// is first created on a new install it writes the starting saved state (first_run_defaults),
// so it sits on the first scene the game opens.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class MainUtility final : public Component {
public:
    Ref<GameObject> Loading;    // shown while LoadLevel's scene loads
    Ref<GameObject> exitMenu;   // toggled by the back key; empty where another part answers it
    int startingScore = 1400;   // the coins of a new player
    int xx = 1280, yy = 720;    // the phone screen the scenes were laid out for

    void awake() override;
    void update() override;

    void Exit();
    void SetTrue(GameObject* target);
    void SetFalse(GameObject* target);
    void ToggleObject(GameObject* target);
    void LoadLevel(const std::string& name);
    void OpenURL(const std::string& val);
};

}  // namespace bayline::garage
