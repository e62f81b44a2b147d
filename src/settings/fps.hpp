#pragma once
// The frame-time readout in the top-left corner: a smoothed frame duration in milliseconds
// and the frame rate it makes, drawn with the immediate-mode GUI at one fifteenth of the
// screen height. A fresh readout starts from a duration of 0; until it has measured a
// frame it shows 0 fps rather than an infinite rate.
#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace bayline {
class Registry;
}

namespace bayline::settings {

class FPS final : public Component {
public:
    Color color = Color::white();

    void update() override;
    void onGUI() override;
    // The readout's text for a smoothed duration in seconds.
    [[nodiscard]] static std::string readout(float seconds);

private:
    friend void registerSettingsComponents(Registry& registry);   // the console reads deltaTime
    float deltaTime = 0.0f;   // smoothed frame duration, seconds
};

}  // namespace bayline::settings
