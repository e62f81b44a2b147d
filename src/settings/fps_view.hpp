#pragma once
// A label with the average frame rate since the application started ("59 FPS"), over
// every scene of the run.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Text;
}

namespace bayline::settings {

class fpsview final : public Component {
public:
    int avgFrameRate = 0;
    Ref<ui::Text> display_Text;

    void update() override;
};

}  // namespace bayline::settings
