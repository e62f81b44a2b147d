#include "levelplay/parked_result.hpp"

#include "levelplay/getter.hpp"
#include "levelplay/level_end.hpp"
#include "levelplay/timer.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {

std::string ParkedResult::fill(const std::string& pattern, const std::string& first, const std::string& second) {
    // One pass over the pattern, so a value that holds a placeholder is not filled again.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += first;
            i += 2;
        } else if (pattern.compare(i, 3, "{1}") == 0) {
            out += second;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void ParkedResult::start() {
    // The getter sets the allowance when it is created, before any start step runs.
    if (Getter* g = Getter::instance.get()) allowance_ = g->crashcount;
}

void ParkedResult::update() {
    const LevelEnd* bay = LevelEnd::instance.get();
    if (captured || !bay || !bay->End) return;
    captured = true;
    if (const Timer* t = timer.get())
        if (ui::Text* label = timeLabel.get()) label->text = fill(timeText, Timer::format(t->minutes, t->seconds, t->fraction));
    const int left = Getter::instance ? Getter::instance->crashcount : allowance_;
    if (ui::Text* label = crashLabel.get())
        label->text = fill(crashText, std::to_string(allowance_ - left), std::to_string(allowance_));
}

}  // namespace bayline::levelplay
