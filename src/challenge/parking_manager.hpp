#pragma once
// The parking challenge's referee, on the layout's object tagged "Manager". The car is
// parked while part of it is inside each of the four bay volumes (t0..t3) and its "Front"
// and "Back" colliders are inside the front and back markers. A parked car that stays so
// for 4 seconds passes the level: stars, coins and experience by the obstacle hits (0, 1,
// 2 hits: 3, 2, 1 stars; 3 hits: none), the best remaining time, and the next level opened
// when this was the highest open one. An optional count-down clock fails the attempt when
// it runs out.
//
// An attempt ends once, either way: after a pass, a time-out or the fourth obstacle hit
// nothing else of the attempt happens. A finish check still waiting when the clock runs
// out (or the fourth hit comes) does nothing; a second clock on the same object running
// out adds no second failure.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::audio {
class AudioClip;
class AudioSource;
}  // namespace bayline::audio
namespace bayline::render {
class MeshRenderer;
}
namespace bayline::ui {
class Text;
}

namespace bayline::challenge {

class ParkingManager final : public Component {
public:
    bool t1 = false, t2 = false, t3 = false, t0 = false;
    bool tFront = false, tBack = false;
    Ref<GameObject> FinishMenu;
    Ref<GameObject> TimerCountMen;
    Ref<GameObject> Controller;
    Ref<GameObject> FailedMenu;
    int CollisionScore0 = 3;
    int CollisionScore1 = 2;
    int CollisionScore2 = 1;
    int CollisionScore3 = 0;
    bool canLoadinnn = true;
    Ref<ui::Text> CountDownText;
    Ref<ui::Text> CollistionCountText;
    Ref<ui::Text> FinishScoreText;
    int CollisionCount = 0;
    Ref<render::MeshRenderer> ParkRenderer;
    Ref<GameObject> Helper;
    Ref<audio::AudioSource> AlarmSound;
    Ref<GameObject> star1, star2, star3;
    std::shared_ptr<audio::AudioClip> clipSucces;
    std::shared_ptr<audio::AudioClip> clipLost;
    bool timeLimit = false;
    Ref<GameObject> TimeDownMenu;
    Ref<ui::Text> bestTime;
    Ref<ui::Text> currentTime;
    Ref<ui::Text> _text;
    float seconds = 59.0f;
    float minutes = 0.0f;

    static constexpr float kHoldSeconds = 4.0f;
    static constexpr int kFailingHit = 4;

    void start() override;
    void update() override;

    void TimeDown();
    void TimeFailed();
    [[nodiscard]] std::string ReadBestTime() const;
    [[nodiscard]] std::string bestTimeValue() const;   // the stored best time, "00:00"
    [[nodiscard]] std::string ReadCurrentTIme() const;
    Sequence CheckTimeToFinisheD();

    // The fourth obstacle hit: the failure panel, the car frozen, one failed attempt.
    void obstacleFailure();
    // Passed, failed by time or failed by obstacles: nothing of this attempt happens after.
    [[nodiscard]] bool attemptOver() const { return attemptOver_; }
    [[nodiscard]] bool passed() const { return FinisheD; }
    [[nodiscard]] bool parkedNow() const { return t0 && t2 && t3 && t1 && tFront && tBack; }

private:
    friend void registerChallengeComponents(Registry& registry);
    void pass();
    void updateBestTime(int level);
    void hideHoldAndControls();
    void freezeCar();
    void playOnOwnSource(const std::shared_ptr<audio::AudioClip>& clip);
    void paintBay(bool parked);
    [[nodiscard]] float now() const;
    Sequence startDelay();

    bool isFinish = false;
    bool FinisheD = false;
    bool Score = false;
    float endTime = 0.0f;
    Ref<audio::AudioSource> As;
    bool attemptOver_ = false;
    SequenceHandle check_;
};

}  // namespace bayline::challenge
