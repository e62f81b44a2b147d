/*
 * Runs coroutine-style sequences on a real Runtime, one fixed 1/60 s frame at a time, and checks
 * in which frame each one resumes or stops. The fixture owns the runtime and a single component,
 * whose sequences leave their mark in a step counter and a frame number that the tests compare
 * with the runtime's own frame count. A second component logs text instead, to show the order of
 * resumptions within a frame. Time moves only when a test calls for a frame, so the expected frame
 * numbers are exact.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

// The frame counts in the tests follow from this step: 60 frames make one second, so changing it
// changes every wait's expected end.
constexpr float kFrame = 1.0f / 60.0f;

class Waiter : public Component {
public:
    // Stays at -1 until the wait ends, so a sequence that never resumed can't pass for one that
    // resumed in a counted frame.
    long resumedAtFrame = -1;
    int steps = 0;

    Sequence waitThenMark(float seconds) {
        co_await wait(seconds);
        resumedAtFrame = runtime().time().frameCount;
        ++steps;
    }
    // Never returns by itself; it adds one step per frame until something else stops it, which
    // makes steps a measure of how long it lived.
    Sequence countFrames() {
        for (;;) {
            co_await nextFrame();
            ++steps;
        }
    }
};

class Sequences : public ::testing::Test {
protected:
    // The frame run here starts the component before a test begins, so tests read frameCount
    // afterwards as their zero point instead of assuming a value.
    Sequences() : runtime({}), object(runtime.createObject("W")), waiter(object.addComponent<Waiter>()) {
        runtime.frame(kFrame);   // start
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(kFrame);
    }
    // Members are initialised in declaration order, and the object comes from the runtime and the
    // waiter from the object, so this order must stay.
    Runtime runtime;
    GameObject& object;
    Waiter& waiter;
};

TEST_F(Sequences, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    const long startFrame = runtime.time().frameCount;
    waiter.startSequence("w", waiter.waitThenMark(1.0f));
    // One second is 60 frames. After 59 the wait must still hold, and the 60th must end it, so
    // being early or late by one frame fails.
    frames(59);
    EXPECT_EQ(waiter.steps, 0);
    frames(1);
    EXPECT_EQ(waiter.resumedAtFrame, startFrame + 60);
}

// 100 s at 60 frames per second is 6000 frames. The match is exact, so rounding errors that pile
// up over thousands of small float steps must not move the end by even one frame.
TEST_F(Sequences, LongWaitsDoNotDrift) {
    const long startFrame = runtime.time().frameCount;
    waiter.startSequence("w", waiter.waitThenMark(100.0f));
    frames(6000);
    EXPECT_EQ(waiter.resumedAtFrame, startFrame + 6000);
}

TEST_F(Sequences, WaitsStopWhilePausedAndStretchByThePause) {
    const long startFrame = runtime.time().frameCount;
    waiter.startSequence("w", waiter.waitThenMark(1.0f));
    frames(30);
    runtime.time().timeScale = 0.0f;
    // With a time scale of 0 the frame count goes on but the wait does not: 30 frames before the
    // pause, 120 in it and 30 after give 180.
    frames(120);
    EXPECT_EQ(waiter.steps, 0);
    runtime.time().timeScale = 1.0f;
    frames(30);
    EXPECT_EQ(waiter.resumedAtFrame, startFrame + 180);
}

TEST_F(Sequences, StopByNameOrHandle) {
    waiter.startSequence("counter", waiter.countFrames());
    // Both sequences add to the same counter. This wait would end after 30 frames, so in the first
    // six only the counting sequence can change steps.
    SequenceHandle other = waiter.startSequence("w", waiter.waitThenMark(0.5f));
    frames(3);
    EXPECT_EQ(waiter.steps, 3);
    waiter.stopSequence("counter");
    frames(3);
    EXPECT_EQ(waiter.steps, 3);
    waiter.stopSequence(other);
    // Well past the 30 frames the wait needed, so an unchanged count shows that stopping by handle
    // took effect.
    frames(60);
    EXPECT_EQ(waiter.steps, 3);
    EXPECT_FALSE(waiter.isSequenceRunning(other));
}

TEST_F(Sequences, DeactivationStopsSequencesButDisablingDoesNot) {
    waiter.startSequence("counter", waiter.countFrames());
    waiter.setEnabled(false);
    frames(2);
    EXPECT_EQ(waiter.steps, 2);
    waiter.setEnabled(true);
    // No frame runs between the two calls: switching the object off is enough to end the sequence,
    // and switching it on again does not bring it back.
    object.setActive(false);
    object.setActive(true);
    frames(2);
    EXPECT_EQ(waiter.steps, 2);
    EXPECT_EQ(runtime.sequenceCount(), 0u);
}

TEST_F(Sequences, DestroyingTheOwnerStopsItsSequences) {
    waiter.startSequence("counter", waiter.countFrames());
    // From here on only the runtime is queried, since the waiter belongs to the destroyed object.
    runtime.destroy(object);
    frames(3);
    EXPECT_EQ(runtime.sequenceCount(), 0u);
}

class FrameOrder : public Component {
public:
    std::vector<std::string> log;
    Sequence endOfFrameThenNext() {
        co_await endOfFrame();
        log.push_back("end:" + std::to_string(runtime().time().frameCount));
        co_await nextFrame();
        log.push_back("next:" + std::to_string(runtime().time().frameCount));
    }
    Sequence untilFlag() {
        // The condition captures this and reads the flag anew, so a change made from outside
        // between frames is seen.
        co_await until([this] { return flag; });
        log.push_back("until:" + std::to_string(runtime().time().frameCount));
    }
    void lateUpdate() override { log.push_back("late:" + std::to_string(runtime().time().frameCount)); }
    bool flag = false;
};

TEST_F(Sequences, EndOfFrameComesAfterLateUpdateAndNextFrameInTheFollowingFrame) {
    auto& order = object.addComponent<FrameOrder>();
    runtime.frame(kFrame);   // start FrameOrder
    // Drops whatever the starting frame logged, so the list below covers just the two frames that
    // follow.
    order.log.clear();
    const long f = runtime.time().frameCount;
    order.startSequence(order.endOfFrameThenNext());
    runtime.frame(kFrame);
    runtime.frame(kFrame);
    // With f as the count before, the first wait resumes in f+1 behind that frame's lateUpdate,
    // and the second in f+2 ahead of it.
    std::vector<std::string> expected{"late:" + std::to_string(f + 1), "end:" + std::to_string(f + 1),
                                      "next:" + std::to_string(f + 2), "late:" + std::to_string(f + 2)};
    EXPECT_EQ(order.log, expected);
}

TEST_F(Sequences, UntilResumesOnceTheConditionHolds) {
    auto& order = object.addComponent<FrameOrder>();
    runtime.frame(kFrame);
    order.startSequence(order.untilFlag());
    frames(5);
    order.flag = true;
    const long f = runtime.time().frameCount;
    runtime.frame(kFrame);
    // The sequence logs once, with the frame it resumed in, so resuming before the flag was set
    // would leave a different number and the search would fail. A search is used because
    // lateUpdate writes to the same log.
    EXPECT_NE(std::find(order.log.begin(), order.log.end(), "until:" + std::to_string(f + 1)), order.log.end());
}

}  // namespace
}  // namespace bayline
