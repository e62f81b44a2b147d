#pragma once
// What the success panel reports: the level clock's reading at the moment the bay accepted
// the car (the clock itself runs on) and the crashes used by then. The texts' wording comes
// from the scene: "{0}" in `timeText` takes the clock reading, "{0}" and "{1}" in
// `crashText` the crashes used and the allowance the run started with.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Text;
}

namespace bayline::levelplay {

class Timer;

class ParkedResult final : public Component {
public:
    Ref<Timer> timer;
    Ref<ui::Text> timeLabel;
    Ref<ui::Text> crashLabel;
    std::string timeText = "{0}";
    std::string crashText = "{0} / {1}";
    bool captured = false;   // set once the bay accepted the car

    void start() override;
    void update() override;

    // "{0}" and "{1}" in `pattern` replaced by the two values, every occurrence.
    [[nodiscard]] static std::string fill(const std::string& pattern, const std::string& first, const std::string& second = {});

private:
    int allowance_ = 0;
};

}  // namespace bayline::levelplay
