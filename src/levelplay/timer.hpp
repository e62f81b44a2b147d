#pragma once
// The level clock ("mm : ss : hh" on scaled game time, so it stands still while paused)
// and the start countdown volume that releases a held animation 4 seconds after the
// first entry.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Animator;
}
namespace bayline::ui {
class Text;
}

namespace bayline::levelplay {

class Timer final : public Component {
public:
    Ref<ui::Text> timerLabel;
    float timecount = 0.0f;
    float time = 0.0f;   // kept for the scene data
    float starttime = 0.0f;
    int fraction = 0;
    int minutes = 0;
    int seconds = 0;

    void start() override;
    void update() override;

    // "01 : 15 : 50" for 75.5 s; minutes above 99 show all their digits.
    [[nodiscard]] static std::string format(int minutes, int seconds, int fraction);

private:
    double startTime_ = 0.0;
};

class startCounter final : public Component {
public:
    Ref<Animator> anim;
    Ref<GameObject> Counter;   // the countdown display
    bool on = false;
    Ref<GameObject> source;    // found at start by tag "StartTimer"

    void start() override;
    void onTriggerEnter(Component& otherCollider) override;

    static constexpr float kCountdownSeconds = 4.0f;

private:
    Sequence countdown();
};

}  // namespace bayline::levelplay
