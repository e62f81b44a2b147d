#include "settings/fps_view.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"
#include "settings/readout_texts.hpp"

namespace bayline::settings {

void fpsview::update() {
    const Time& time = runtime().time();
    // Before any time has passed there is no average yet: 0 rather than a division by 0.
    const double average = time.unscaledTime > 0.0 ? static_cast<double>(time.frameCount) / time.unscaledTime : 0.0;
    avgFrameRate = static_cast<int>(std::trunc(std::min(average, 1e9)));
    if (ui::Text* label = display_Text.get()) label->text = fmt::format(fmt::runtime(texts::kAverageFrameRate), avgFrameRate);
}

}  // namespace bayline::settings
