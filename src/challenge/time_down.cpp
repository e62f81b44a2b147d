/*
 * Counts minutes and seconds down by the frame time, shows whatever text the tick returns, and
 * reports a timeout to the ParkingManager on the same object.
 */
#include "challenge/time_down.hpp"

#include "challenge/clock_text.hpp"
#include "challenge/parking_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::challenge {

void TimeDown::update() {
    if (stopped_) return;
    const ClockTick tick = tickClock(minutes, seconds, runtime().time().deltaTime, ClockStyle::Plain);
    if (tick.display)
        if (ui::Text* label = _text.get()) label->text = *tick.display;
    if (!tick.ranOut) return;
    // Set before the manager is looked up, so the clock stops even when there is none.
    stopped_ = true;
    // The manager ends an attempt once, whichever clock runs out first.
    if (auto* manager = getComponent<ParkingManager>()) manager->TimeFailed();
}

}  // namespace bayline::challenge
