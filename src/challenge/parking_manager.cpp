/*
 * Watches the car against the bay frame by frame and settles the attempt as a pass or a failure.
 * While all six position flags are true a waiting sequence runs, and leaving the bay cancels it;
 * if it completes, the awards, best time and progress are written to the preferences. The clock
 * and the obstacle cars can end the attempt first. The three endings share attemptOver_, which is
 * set before any lasting effect and which stops update() and late calls.
 */
#include "challenge/parking_manager.hpp"

#include <cmath>

#include <fmt/format.h>

#include "challenge/clock_text.hpp"
#include "i18n/labels.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::challenge {
namespace {

constexpr Color kParkedColor{0.18f, 0.78f, 0.3f, 1.0f};
constexpr Color kFreeColor{1.0f, 1.0f, 1.0f, 1.0f};

void setText(const Ref<ui::Text>& label, const std::string& text) {
    if (ui::Text* t = label.get()) t->text = text;
}

void showLabelObject(const Ref<ui::Text>& label, bool shown) {
    if (ui::Text* t = label.get()) t->gameObject().setActive(shown);
}

}  // namespace

float ParkingManager::now() const { return static_cast<float>(const_cast<ParkingManager*>(this)->runtime().time().time); }

void ParkingManager::start() {
    setActive(TimeDownMenu, timeLimit);
    endTime = now() + kHoldSeconds;
    setText(CountDownText, "3");
    auto& source = gameObject().addComponent<audio::AudioSource>();
    source.spatialBlend = 0.0f;
    source.playOnAwake = false;
    source.loop = false;
    // playOnOwnSource() plays the result clips through this source and stays silent while As is
    // empty.
    As.reset(&source);
    startSequence("start", startDelay());
}

// The start routine's short settling wait; nothing follows it. A member, like every other
// sequence: clang 14 cannot build a coroutine with internal linkage under the fuzzers'
// coverage instrumentation ("cannot represent a difference across sections").
Sequence ParkingManager::startDelay() { co_await wait(0.03f); }

void ParkingManager::update() {
    if (FinisheD || attemptOver_) return;
    if (parkedNow()) {
        // isFinish still holds last frame's state here, so the check starts once, on the frame the
        // car becomes parked. Setting it first would mean no check ever started.
        if (!isFinish) check_ = startSequence("finish", CheckTimeToFinisheD());
        isFinish = true;
        paintBay(true);
        if (canLoadinnn) {
            setActive(TimerCountMen, true);
            showLabelObject(CountDownText, true);
        }
        // endTime was last moved on the frame before parking, so the 4-second hold starts just
        // under 4 and shows "3", then 2, 1 and 0; 2.5 seconds left shows "2".
        const float left = std::trunc(endTime - now());
        setText(CountDownText, std::to_string(left > 0.0f ? static_cast<int>(left) : 0));
    } else {
        // Cancelling the check and pushing endTime forward makes the next hold start from the full
        // 4 seconds.
        if (isFinish) stopSequence(check_);
        isFinish = false;
        setActive(TimerCountMen, false);
        endTime = now() + kHoldSeconds;
        setText(CountDownText, "3");
        paintBay(false);
    }
    if (timeLimit) TimeDown();
}

void ParkingManager::paintBay(bool parked) {
    if (render::MeshRenderer* bay = ParkRenderer.get())
        if (auto material = bay->material()) material->setColor(parked ? kParkedColor : kFreeColor);
}

void ParkingManager::TimeDown() {
    const ClockTick tick = tickClock(minutes, seconds, runtime().time().deltaTime, ClockStyle::Padded);
    if (tick.display) setText(_text, *tick.display);
    if (tick.ranOut) TimeFailed();
}

void ParkingManager::TimeFailed() {
    if (attemptOver_) return;   // one end per attempt: a second clock, or a pass, came first
    attemptOver_ = true;
    stopSequence(check_);
    playOnOwnSource(clipLost);
    setActive(FailedMenu, true);
    PrefStore& prefs = runtime().prefs();
    prefs.setInt(state::keys::TotalFailed, prefs.getInt(state::keys::TotalFailed) + 1);
    hideHoldAndControls();
    setEnabled(false);
    setText(_text, "00:00");
    freezeCar();
}

// Called by the obstacle car, which destroys the manager straight after, so everything the failure
// needs is done here at once.
void ParkingManager::obstacleFailure() {
    if (attemptOver_) return;
    attemptOver_ = true;
    stopSequence(check_);
    setActive(FailedMenu, true);
    setActive(Controller, false);
    freezeCar();
    PrefStore& prefs = runtime().prefs();
    prefs.setInt(state::keys::TotalFailed, prefs.getInt(state::keys::TotalFailed) + 1);
}

Sequence ParkingManager::CheckTimeToFinisheD() {
    co_await wait(kHoldSeconds);
    // isFinish must still hold after the wait, and Score and attemptOver_ guard against a second
    // ending.
    if (isFinish && !Score && !attemptOver_) pass();
}

void ParkingManager::pass() {
    // Set before the awards so that hits, the clock and the failure paths find the attempt closed.
    FinisheD = true;
    Score = true;
    attemptOver_ = true;
    PrefStore& prefs = runtime().prefs();
    const int level = prefs.getInt(state::keys::LevelId);
    struct Row {
        int award;
        const Ref<GameObject>* picture;
        int stars;
        const std::shared_ptr<audio::AudioClip>* sound;
    };
    // Indexed by the hit count. With the default scores one hit picks the second row: 2 coins, 2
    // experience, the star2 picture and 2 stars.
    const Row rows[] = {{CollisionScore0, &star3, 3, &clipSucces},
                        {CollisionScore1, &star2, 2, &clipSucces},
                        {CollisionScore2, &star1, 1, &clipSucces},
                        {CollisionScore3, nullptr, 0, &clipLost}};
    // Fewer than four hits here: the fourth ends the attempt before any pass.
    if (CollisionCount >= 0 && CollisionCount < 4) {
        const Row& row = rows[CollisionCount];
        prefs.setInt(state::keys::Coins, prefs.getInt(state::keys::Coins) + row.award);
        i18n::setLabel(FinishScoreText, "AWARDED_COINS", {std::to_string(row.award)});
        if (row.picture) setActive(*row.picture, true);
        if (row.stars > 0) prefs.setInt(state::keys::star(level), row.stars);
        playOnOwnSource(*row.sound);
        // Has to come before the BEST_TIME label, which reads the stored time back.
        updateBestTime(level);
        prefs.setInt(state::keys::LevelXp, prefs.getInt(state::keys::LevelXp) + row.award);
        i18n::setLabel(bestTime, "BEST_TIME", {bestTimeValue()});
        i18n::setLabel(currentTime, "CURRENT_TIME", {paddedTime(minutes, seconds)});
        freezeCar();
    }
    prefs.setInt(state::keys::TotalPassed, prefs.getInt(state::keys::TotalPassed) + 1);
    // With LevelNum 5, passing level 4 raises it to 6 and adds one to PassedLevels; passing level
    // 2 again changes neither.
    if (level + 1 == prefs.getInt(state::keys::LevelNum)) {
        prefs.setInt(state::keys::LevelNum, prefs.getInt(state::keys::LevelNum) + 1);
        prefs.setInt(state::keys::PassedLevels, prefs.getInt(state::keys::PassedLevels) + 1);
    }
    setActive(FinishMenu, true);
    hideHoldAndControls();
}

void ParkingManager::updateBestTime(int level) {
    PrefStore& prefs = runtime().prefs();
    const float bestMinutes = prefs.getFloat(state::keys::minutes(level));
    const float bestSeconds = prefs.getFloat(state::keys::seconds(level));
    // Best means most time left. From a stored 1:10, finishing with 1:25 replaces only the seconds
    // and 2:05 replaces both; 0:50 leaves it alone. More minutes win even with fewer seconds, so
    // the pair is then written together.
    if (bestMinutes == minutes && bestSeconds < seconds) prefs.setFloat(state::keys::seconds(level), seconds);
    if (bestMinutes < minutes) {
        prefs.setFloat(state::keys::minutes(level), minutes);
        prefs.setFloat(state::keys::seconds(level), seconds);
    }
}

std::string ParkingManager::ReadBestTime() const {
    return "Best Time : " + bestTimeValue();
}

std::string ParkingManager::bestTimeValue() const {
    const PrefStore& prefs = const_cast<ParkingManager*>(this)->runtime().prefs();
    const int level = prefs.getInt(state::keys::LevelId);
    return paddedTime(prefs.getFloat(state::keys::minutes(level)), prefs.getFloat(state::keys::seconds(level)));
}

std::string ParkingManager::ReadCurrentTIme() const { return "CurrentTime : " + paddedTime(minutes, seconds); }

void ParkingManager::hideHoldAndControls() {
    setActive(TimerCountMen, false);
    showLabelObject(CountDownText, false);
    setActive(Controller, false);
}

void ParkingManager::freezeCar() {
    GameObject* car = runtime().findWithTag("Player");
    if (!car) return;
    // The tagged object may sit below the one with the body, so parents are searched too. A
    // kinematic body is no longer moved by forces or collisions.
    if (auto* body = car->getComponentInParent<physics::Rigidbody>()) body->isKinematic = true;
}

void ParkingManager::playOnOwnSource(const std::shared_ptr<audio::AudioClip>& clip) {
    if (audio::AudioSource* source = As.get()) {
        source->setClip(clip);
        source->play();
    }
}

}  // namespace bayline::challenge
