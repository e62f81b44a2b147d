#include "levelplay/parked_result.hpp"

#include <string_view>

#include "levelplay/getter.hpp"
#include "levelplay/level_end.hpp"
#include "levelplay/timer.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {

std::string ParkedResult::fill(std::string pattern, const std::string& first, const std::string& second) {
    for (const auto& [token, value] : {std::pair<std::string_view, const std::string&>{"{0}", first}, {"{1}", second}})
        for (std::size_t at = pattern.find(token); at != std::string::npos; at = pattern.find(token, at + value.size()))
            pattern.replace(at, token.size(), value);
    return pattern;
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
