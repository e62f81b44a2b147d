#pragma once
// Turns the shared level scene into the chosen level at start (layout, car and camera
// poses, paint, label, music) and owns pause, resume, restart, next level and leaving.
#include <string>
#include <vector>

#include "levelplay/level_data.hpp"
#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace bayline::ui {
class Text;
}
namespace bayline::audio {
class AudioSource;
}
namespace bayline::render {
class MeshRenderer;
}

namespace bayline::levelplay {

class LevelManager final : public Component {
public:
    std::vector<LevelData> Levels;
    Ref<GameObject> Car;
    Ref<GameObject> End;
    Ref<GameObject> Camera;
    int Currentlevel = 0;
    Ref<GameObject> PausePanel;
    Ref<GameObject> PauseBtn;
    Ref<GameObject> SettingPanel;
    Ref<ui::Text> Level;
    std::vector<Color> directionalLight;
    Ref<audio::AudioSource> MianSound;
    Ref<GameObject> Information;
    std::vector<Color> carColors;
    Ref<render::MeshRenderer> carBody;
    Ref<GameObject> controls;
    Ref<GameObject> levelFailPanel;
    Ref<GameObject> levelComPanel;
    Ref<GameObject> parkingBtn;

    void start() override;
    void update() override;

    void onPause();
    void onResume();
    void onMainMenu();
    void Restart();
    void toLevelSelection();   // goes on to the next level
    void toSettings();
    void skipLevel();

    // The label of level index n: "Level 0" + (n+1) up to the eighth level, then "Level " + (n+1).
    [[nodiscard]] static std::string levelLabel(int levelIndex);
    // The number in it ("05", "10"): the language table's LEVEL_TITLE shows it.
    [[nodiscard]] static std::string levelNumber(int levelIndex);
    // The problems a level scene's data has (used by the scene loader).
    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::levelplay
