/*
 * Splits the time since the clock's start into minutes, seconds and hundredths for a label, and
 * separately holds an animation still until a countdown set off by a trigger has run out.
 */
#include "levelplay/timer.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_source.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {

std::string Timer::format(int minutes, int seconds, int fraction) {
    return fmt::format("{:02} : {:02} : {:02}", minutes, seconds, fraction);
}

void Timer::start() {
    startTime_ = runtime().time().time;
    starttime = static_cast<float>(startTime_);
}

void Timer::update() {
    // In whole hundredths from double time, so 75.5 s of 1/60 s frames reads 50, not 49.
    const double elapsed = runtime().time().time - startTime_;
    timecount = static_cast<float>(elapsed);
    const auto hundredths = static_cast<long long>(std::floor(elapsed * 100.0 + 1e-6));
    // For 75.5 s there are 7550 hundredths: 7550 / 6000 gives 1 minute, 75 % 60 gives 15 seconds,
    // and 50 hundredths are left.
    minutes = static_cast<int>(hundredths / 6000);
    seconds = static_cast<int>(hundredths / 100 % 60);
    fraction = static_cast<int>(hundredths % 100);
    if (ui::Text* label = timerLabel.get()) label->text = format(minutes, seconds, fraction);
}

void startCounter::start() {
    if (Animator* a = anim.get()) a->speed = 0.0f;
    source.reset(runtime().findWithTag("StartTimer"));
}

void startCounter::onTriggerEnter(Component&) {
    // Set at the first entry and not cleared here, so a later entry neither replays the sound nor
    // starts a second countdown.
    if (on) return;
    if (GameObject* s = source.get()) {
        if (auto* audio = s->getComponent<audio::AudioSource>()) audio->play();
    }
    startSequence("countdown", countdown());
    on = true;
}

Sequence startCounter::countdown() {
    setActive(Counter, true);
    co_await wait(kCountdownSeconds);
    // Lets go of the animation that start() froze at speed 0.
    if (Animator* a = anim.get()) a->speed = 1.0f;
    setActive(Counter, false);
}

}  // namespace bayline::levelplay
