// The frame loop, in the order runtime.hpp states, and its fixed steps.
#include "platform/core/runtime.hpp"

#include "platform/core/runtime_private.hpp"

namespace bayline {

namespace {
constexpr int kMaxFixedStepsPerFrame = 16;
}  // namespace

// ---------------------------------------------------------------- frame loop

void Runtime::frame(float unscaledDelta) {
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.time += time_.deltaTime;
    time_.smoothDeltaTime = time_.frameCount == 0 ? time_.deltaTime : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
    ++time_.frameCount;

    for (auto& s : services_) s->beginFrame(*this);
    runStarts();
    runFixedSteps();
    for (auto& s : services_) s->uiEvents(*this);
    runCallback(FrameCallback::Update, [](Component& c) { c.update(); });
    resumeSequences(false);
    runCallback(FrameCallback::LateUpdate, [](Component& c) { c.lateUpdate(); });
    for (auto& s : services_) s->afterUpdate(*this);
    if (!settings_.headless)
        for (auto& s : services_) s->render(*this);
    runCallback(FrameCallback::OnGUI, [](Component& c) { c.onGUI(); });
    time_.inEndOfFrame = true;
    resumeSequences(true);
    time_.inEndOfFrame = false;
    queueDueDestroys();
    finishDestruction();
    advancePendingLoad();
    compactComponents();
}

namespace {
bool destructionRequested(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyed()) return true;
    return false;
}
}  // namespace

void Runtime::runStarts() {
#ifndef NDEBUG
    checkLiveLists();
#endif
    CallbackList& starts = list(FrameCallback::Start);
    starts.compact();
    // By index, re-reading the size: a start() may bring more components into play.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Component* c = starts[i];
        // An object whose destruction was asked for in its creation (a duplicate of a kept
        // object, created by a load at the end of the last frame) never starts.
        if (c && !c->started_ && c->awoken_ && c->enableNotified_ && c->owner_->inLiveScene() &&
            !destructionRequested(*c->owner_)) {
            c->started_ = true;
            c->start();
        }
    }
    starts.markStale();
}

template <typename Call>
void Runtime::runCallback(FrameCallback callback, Call call) {
    CallbackList& entries = list(callback);
    entries.compact();
    const std::uint8_t bit = callbackBit(callback);
    // Components brought into play meanwhile wait for the next frame, as they wait to start.
    for (std::size_t i = 0, n = entries.size(); i < n; ++i) {
        Component* c = entries[i];
        if (!c || !c->enableNotified_ || !c->started_) continue;
        call(*c);
        if (c->unusedCallbacks_ & bit) entries.markStale();
    }
}

void Runtime::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        runCallback(FrameCallback::FixedUpdate, [this](Component& c) { c.fixedUpdate(time_.fixedDeltaTime); });
        for (auto& s : services_) s->physicsStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // drop the backlog after a stall
}

}  // namespace bayline
