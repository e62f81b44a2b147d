#include "challenge/pause_men.hpp"

#include "i18n/labels.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "vehicle/input_system.hpp"

namespace bayline::challenge {

// The input kind is settled when the input system starts (a touch screen turns it to
// Mobile there), so the keyboard check waits for that: at creation every input still
// reads as the keyboard, and a touch player would never get the on-screen controls.
void PauseMen::start() {
    const auto* input = getComponent<vehicle::InputSystem>();
    if (input && input->controllType == vehicle::InputType::Keyboard) setActive(mobileControlls, false);
    startSequence("start", startDelay());
}

Sequence PauseMen::startDelay() {
    runtime().time().timeScale = 1.0f;
    co_await wait(fadeTime);
    started = true;
}

void PauseMen::update() {
    const auto* in = runtime().service<input::Input>();
    if (in && in->getKeyDown(input::Key::Escape)) Pause();
}

void PauseMen::setListener(bool enabled) {
    if (!listener_) listener_.reset(runtime().findObjectOfType<audio::AudioListener>(true));
    if (audio::AudioListener* l = listener_.get()) l->setEnabled(enabled);
}

void PauseMen::Pause() {
    if (!started) return;
    setActive(PauseMenu, true);
    setListener(false);
    runtime().time().timeScale = 0.0f;
    log::info("challenge", "time scale {}", runtime().time().timeScale);
}

void PauseMen::Resume() {
    const auto* input = getComponent<vehicle::InputSystem>();
    if (input && input->controllType == vehicle::InputType::Mobile) setActive(mobileControlls, true);
    setListener(true);
    setActive(PauseMenu, false);
    runtime().time().timeScale = 1.0f;
}

void PauseMen::Retry() {
    setListener(true);
    if (const Scene* scene = runtime().activeScene()) (void)runtime().loadScene(scene->name());
}

void PauseMen::Exit() {
    if (ui::Text* label = LoadingText.get()) {
        label->gameObject().setActive(true);
        i18n::setLabel(label, "PLEASE_WAIT");
    }
    runtime().time().timeScale = 1.0f;
    (void)runtime().loadScene(garageName);
}

void PauseMen::SetTrue(GameObject* target) {
    if (target) target->setActive(true);
}

void PauseMen::SetFalse(GameObject* target) {
    if (target) target->setActive(false);
}

}  // namespace bayline::challenge
