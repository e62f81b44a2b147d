#pragma once
// The buttons of the panels that end a challenge attempt: next level, retry, back to the
// garage, and the help overlay.
//
// "Continue" on the last challenge level has no next layout to show: it goes back to the
// garage (where the level grid is) and leaves "LevelID" as it was, so no scene is ever
// asked for a layout past the last one.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::ui {
class Text;
}

namespace bayline::challenge {

class ParkingManager;

class Success final : public Component {
public:
    Ref<ui::Text> LoadingTXT;
    Ref<ParkingManager> manager;   // found after the first frame; empty once it is destroyed
    std::string garageName = "Garage";

    void start() override;

    void ActiveHelper();
    void Continue();
    void Retry();
    void Exit();

private:
    Sequence findManager();
    void showLoading();
    // The manager's help overlay, kept at start: the overlay outlives a destroyed manager.
    Ref<GameObject> helper_;
};

}  // namespace bayline::challenge
