#pragma once
// The challenge pause menu. Pausing (the button or the back key) is refused for the first
// fadeTime seconds; it shows the pause panel, silences the scene and stops the time scale.
// Resume undoes it; the on-screen controls come back with touch input only. With keyboard
// input the on-screen controls are hidden from the start.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::ui {
class Text;
}
namespace bayline::audio {
class AudioListener;
}

namespace bayline::challenge {

class PauseMen final : public Component {
public:
    Ref<GameObject> PauseMenu;
    Ref<GameObject> mobileControlls;
    Ref<GameObject> startFade;
    Ref<ui::Text> LoadingText;
    std::string garageName = "Garage";
    float fadeTime = 3.0f;

    void start() override;
    void update() override;

    void Pause();
    void Resume();
    void Retry();
    void Exit();
    void SetTrue(GameObject* target);
    void SetFalse(GameObject* target);

    [[nodiscard]] bool hasStarted() const { return started; }

private:
    friend void registerChallengeComponents(Registry& registry);
    Sequence startDelay();
    void setListener(bool enabled);

    bool started = false;
    Ref<audio::AudioListener> listener_;
};

}  // namespace bayline::challenge
