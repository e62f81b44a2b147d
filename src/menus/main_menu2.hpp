#pragma once
// Switches the menu between its main page and its settings page through the "toSettings"
// flag of the pages' animator, and keeps the menu music's clip on its source.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class Animator;
}
namespace bayline::audio {
class AudioClip;
class AudioSource;
}  // namespace bayline::audio
namespace bayline::ui {
class Text;
}

namespace bayline::menus {

class MainMenu2 final : public Component {
public:
    std::shared_ptr<audio::AudioClip> clip;
    Ref<audio::AudioSource> source;
    Ref<ui::Text> coin;   // kept for the scene data; no rule uses it
    Ref<Animator> anim;

    // Assigns the clip only; playing and stopping belong to the sound switch.
    void update() override;

    void toSettings();
    void toMainMenu();

    static constexpr const char* kSettingsFlag = "toSettings";
};

}  // namespace bayline::menus
