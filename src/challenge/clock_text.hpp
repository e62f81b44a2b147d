#pragma once
// The challenge count-down clock: minutes and seconds that run down on scaled game time,
// the seconds restarting at 59 (not 60) as each minute is used up, and the texts it shows.
#include <optional>
#include <string>

namespace bayline::challenge {

// How a clock shows its time: the manager's "02:05" or the stand-alone clock's "2:5".
enum class ClockStyle { Padded, Plain };

struct ClockTick {
    std::optional<std::string> display;   // the new text, when this frame shows one
    bool ranOut = false;                  // minutes and seconds are both used up
};

// One frame of the clock: at 0 seconds the seconds restart at 59 and a minute is taken
// (nothing shown that frame), or, with no minute left, the clock stops at "0:00"; otherwise
// the frame's scaled time comes off the seconds and the time is shown.
[[nodiscard]] ClockTick tickClock(float& minutes, float& seconds, float deltaTime, ClockStyle style);

// A float as the game prints numbers in plain form: 2 -> "2", 1.5 -> "1.5".
[[nodiscard]] std::string plainNumber(float value);
// "mm:ss": minutes plainly with a leading 0 below 10, whole seconds with a leading 0 below 10.
[[nodiscard]] std::string paddedTime(float minutes, float seconds);
// "m:s" without leading zeros.
[[nodiscard]] std::string plainTime(float minutes, float seconds);

}  // namespace bayline::challenge
