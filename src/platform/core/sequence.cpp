/*
 * Connects a timed sequence to the frame loop. Each co_await on a wait builds a WaitAwaiter, and
 * its await_suspend turns that into a WaitState in the coroutine's promise, measured from the
 * clock at that moment. The body does not start before the first resume, and the promise's clock
 * must be set by then. Sequence owns the coroutine frame and destroys it.
 */
#include "platform/core/sequence.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace bayline {

// Logging without rethrowing lets the coroutine reach its final suspend point, so a failure ends
// this sequence and does not escape from resume().
void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("core", "a timed sequence failed: {}", e.what());
    } catch (...) {
        log::error("core", "a timed sequence failed");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // The frame held so far would leak if it were not destroyed here.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& promise = h.promise();
    const Time& clock = *promise.clock;
    WaitState w;
    w.kind = kind;
    w.sinceFrame = clock.frameCount;
    switch (kind) {
        case WaitKind::Seconds: w.deadline = clock.time + seconds; break;
        case WaitKind::RealSeconds: w.deadline = clock.unscaledTime + seconds; break;
        // Here deadline is a flag, not a time.
        case WaitKind::EndOfFrame:
            // Waiting from inside the end-of-frame phase means the next frame's end.
            w.deadline = clock.inEndOfFrame ? 1.0 : 0.0;
            break;
        case WaitKind::Until: w.until = std::move(until); break;
        default: break;
    }
    promise.wait = std::move(w);
}
}  // namespace detail

detail::WaitAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
detail::WaitAwaiter waitRealtime(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
detail::WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
detail::WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }

}  // namespace bayline
