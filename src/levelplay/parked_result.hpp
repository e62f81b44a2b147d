#pragma once
// What the success panel reports: the level clock's reading at the moment the bay accepted
// the car (the clock itself runs on) and the crashes used by then. `timeText` and
// `crashText` name the language table's texts: "{0}" in the first takes the clock reading,
// "{0}" and "{1}" in the second the crashes used and the allowance the run started with.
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
    std::string timeText = "PARKED_AT";
    std::string crashText = "CRASHES_USED";
    bool captured = false;   // set once the bay accepted the car

    void start() override;
    void update() override;

private:
    int allowance_ = 0;
};

}  // namespace bayline::levelplay
