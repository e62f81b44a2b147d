#pragma once
// Timed sequences: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   Sequence Banner::showSequence() {
//       showPanel();
//       co_await wait(2.0f);        // scaled seconds: stops while paused
//       hidePanel();
//   }
//   startSequence("show", showSequence());
//
// Never make a capturing lambda a coroutine (its captures die with the temporary) and
// take parameters by value: the frame outlives the caller.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace bayline {

struct Time;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double deadline = 0.0;          // scaled or unscaled time, by kind
    long sinceFrame = 0;            // frame in which the wait began
    std::function<bool()> until;    // for WaitKind::Until
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        const Time* clock = nullptr;  // set by the scheduler before the first resume

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    [[nodiscard]] std::coroutine_handle<promise_type> handle() const { return handle_; }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Wait this many seconds of scaled game time (never resumes in the frame it began).
[[nodiscard]] detail::WaitAwaiter wait(float seconds);
// Wait real seconds, unaffected by the time scale.
[[nodiscard]] detail::WaitAwaiter waitRealtime(float seconds);
// Resume in the next frame's sequence phase.
[[nodiscard]] detail::WaitAwaiter nextFrame();
// Resume after rendering of this frame.
[[nodiscard]] detail::WaitAwaiter endOfFrame();
// Resume in the first sequence phase in which the predicate holds.
[[nodiscard]] detail::WaitAwaiter until(std::function<bool()> predicate);

// Anything with isDone(): an asynchronous scene load, another sequence's handle.
template <typename Operation>
[[nodiscard]] detail::WaitAwaiter until(std::shared_ptr<Operation> op) {
    return until([op] { return !op || op->isDone(); });
}

// Identifies one running sequence; stale handles are harmless.
struct SequenceHandle {
    unsigned long id = 0;
    [[nodiscard]] bool valid() const { return id != 0; }
};

}  // namespace bayline
