/*
 * Counts a minutes-and-seconds pair down one frame at a time and formats it. The caller owns both
 * floats and passes them back each frame; the tick tells it what to show and whether the time is
 * gone.
 */
#include "challenge/clock_text.hpp"

#include <cmath>

#include <fmt/format.h>

namespace bayline::challenge {
namespace {

constexpr float kRestartSeconds = 59.0f;

// Whole seconds; a frame that takes the seconds just below zero shows 0, never "-1".
long wholeSeconds(float seconds) { return std::max(0L, static_cast<long>(std::floor(seconds))); }

}  // namespace

std::string plainNumber(float value) {
    // The bound keeps the cast to long in range.
    if (value == std::floor(value) && std::abs(value) < 1e9f) return fmt::format("{}", static_cast<long>(value));
    return fmt::format("{}", value);
}

std::string paddedTime(float minutes, float seconds) {
    std::string mm = plainNumber(minutes);
    if (minutes < 10.0f) mm = "0" + mm;
    std::string ss = std::to_string(wholeSeconds(seconds));
    // Tested on the unrounded seconds: 9.8 gives "09", 10.2 gives "10".
    if (seconds < 10.0f) ss = "0" + ss;
    return mm + ":" + ss;
}

std::string plainTime(float minutes, float seconds) { return plainNumber(minutes) + ":" + std::to_string(wholeSeconds(seconds)); }

ClockTick tickClock(float& minutes, float& seconds, float deltaTime, ClockStyle style) {
    ClockTick tick;
    if (seconds <= 0.0f) {
        seconds = kRestartSeconds;
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            minutes = 0.0f;
            seconds = 0.0f;
            tick.display = fmt::format("{:.0f}:0{:.0f}", minutes, seconds);   // "0:00"
        }
    } else {
        seconds -= deltaTime;
        tick.display = style == ClockStyle::Padded ? paddedTime(minutes, seconds) : plainTime(minutes, seconds);
    }
    // Checked after both branches, so the frame that takes the last hundredth of a second below
    // zero already reports it; at 1:00 the restart leaves 0:59 and the clock runs on.
    tick.ranOut = minutes <= 0.0f && seconds <= 0.0f;
    return tick;
}

}  // namespace bayline::challenge
