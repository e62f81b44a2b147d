#pragma once
// A stand-alone count-down clock ("2:5" for 2 minutes 5 seconds) that fails the attempt of
// the challenge manager on its own object when it runs out, once, and then stops.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Text;
}

namespace bayline::challenge {

class TimeDown final : public Component {
public:
    Ref<ui::Text> _text;
    float seconds = 59.0f;
    float minutes = 0.0f;

    void update() override;

private:
    bool stopped_ = false;
};

}  // namespace bayline::challenge
