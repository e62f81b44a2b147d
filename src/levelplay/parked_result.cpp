/*
 * Keeps the starting allowance at start, then polls the bay and fills both labels once, on the
 * first update that finds it ended, so later hits leave the text alone.
 */
#include "levelplay/parked_result.hpp"

#include "i18n/labels.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/level_end.hpp"
#include "levelplay/timer.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {

void ParkedResult::start() {
    // The getter sets the allowance when it is created, before any start step runs.
    if (Getter* g = Getter::instance.get()) allowance_ = g->crashcount;
}

void ParkedResult::update() {
    const LevelEnd* bay = LevelEnd::instance.get();
    if (captured || !bay || !bay->End) return;
    captured = true;
    if (const Timer* t = timer.get())
        i18n::setLabel(timeLabel, timeText, {Timer::format(t->minutes, t->seconds, t->fraction)});
    // With no getter the whole allowance counts as left, so 0 crashes are shown. With an allowance
    // of 3 and 1 left, the label gets 2 and 3.
    const int left = Getter::instance ? Getter::instance->crashcount : allowance_;
    i18n::setLabel(crashLabel, crashText, {std::to_string(allowance_ - left), std::to_string(allowance_)});
}

}  // namespace bayline::levelplay
