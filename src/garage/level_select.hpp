#pragma once
// The challenge level grid: open levels lose their lock sign, every button shows the
// level's best remaining time and the stars of its last scored pass. Choosing an open level
// asks for confirmation; confirming stores it as "LevelID" and loads the challenge scene
// (from the garage) or reloads the running level after unpausing it (inside a level's
// pause menu). The store is read once, when the grid starts.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Text;
}

namespace bayline::garage {

// "Minutes" and "Seconds" of a best time as the grid shows them: 01:07.
[[nodiscard]] std::string bestTimeText(float minutes, float seconds);

class LevelSelect final : public Component {
public:
    std::vector<Ref<GameObject>> Locks;   // lock sign of each level button, by level index
    int temp = 0;                         // open levels, from "LevelNum"
    Ref<GameObject> currentMenu, nextMenu;
    std::vector<Ref<GameObject>> star1Level, star2Level, star3Level;
    std::vector<Ref<ui::Text>> bestTime;
    Ref<GameObject> selectDialog;
    Ref<GameObject> loading;              // may be left empty
    bool inGarage = false;
    std::string levelName = "Day_Car";
    int tempID = 0;                       // the level waiting for confirmation

    void start() override;

    void SelectLevel(int id);
    void SelectLevelNow();

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::garage
