#pragma once
// The level carousel of the menu: one level at a time with its preview, surroundings and
// label, the showcase car at the level's spot in the stored paint, a lock on levels not yet
// unlocked, paint buttons, and the play button that stores the level and hands over to the
// loading screen.
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Button;
class Text;
}  // namespace bayline::ui
namespace bayline::audio {
class AudioSource;
}
namespace bayline::render {
class MeshRenderer;
}

namespace bayline::menus {

class onLevelSelection final : public Component {
public:
    int CurrentLevel = 0;
    std::vector<Ref<ui::Button>> LevelBtn;
    std::vector<Ref<GameObject>> LockImg;
    Ref<audio::AudioSource> source;
    Ref<GameObject> LoadingScreen;
    std::vector<Ref<GameObject>> levels;
    std::vector<Ref<GameObject>> levelsEnv;
    Ref<ui::Text> levelText;
    std::vector<Color> carColors;
    Ref<render::MeshRenderer> carBody;
    Ref<GameObject> car;
    std::vector<Ref<GameObject>> carPositions;
    Ref<GameObject> menu;

    void start() override;

    void nextLevel();
    void prevLevel();
    void slectColor(int clr);
    void Play();
    void onClickLevel(int index);
    void LevelCheck();

    // Levels the carousel offers: indices 0 to kLevelCount - 1.
    static constexpr int kLevelCount = 50;
    // "LEVEL 0" + (i+1) below index 9, then "LEVEL " + (i+1).
    [[nodiscard]] static std::string levelLabel(int levelIndex);
    // The number in it ("05", "10"): the language table's LEVEL_LABEL shows it.
    [[nodiscard]] static std::string levelNumber(int levelIndex);
    // Every per-level list needs an entry for each level the carousel can show.
    [[nodiscard]] std::vector<std::string> checkLimits() const;

private:
    void step(int by);
    void showLevel(bool shown);
    // Paints the showcase car with the stored paint ("CurrentColor").
    void paintShowcase();
};

}  // namespace bayline::menus
