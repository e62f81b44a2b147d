/*
 * Runs the loading screen as a sequence begun in start: after a short wait it requests the level
 * scene with activation held, then copies the progress to the text and the bar once a frame. At
 * 0.9 it releases the activation and stops the device's busy indicator, and the loop goes on until
 * the load reports that it is done.
 */
#include "menus/loading.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "levelplay/scene_indices.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"

namespace bayline::menus {

// For example 0.45 gives 50.4 and shows 50, and 0.9 gives 100.9 and shows 100.
int Loading::percentShown(float progress) {
    // A progress past 0.9 (a load that finished without holding) would read 112%.
    return std::min(100, static_cast<int>(progress * kPercentPerProgress));
}

void Loading::start() { startSequence("LoadingSequence", LoadingSequence()); }

Sequence Loading::LoadingSequence() {
    co_await wait(0.1f);
    auto load = runtime().loadSceneAsync(levelplay::kLevelScene);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        const float progress = load->progress();
        log::info("loading", "Progress {}", progress);
        intgr = percentShown(progress);
        if (ui::Text* text = m_Text.get()) text->text = fmt::format("{}%", intgr);
        if (ui::Slider* slider = bar.get()) slider->setValue(progress * kBarPerProgress);
        // Tested after the text and bar are set, so they already read full when the level may take
        // over.
        if (progress >= 0.9f) {
            load->allowSceneActivation = true;
            if (auto* device = runtime().service<device::Device>()) device->stopBusyIndicator();
        }
        co_await nextFrame();
    }
    // A load that failed (logged by the runtime) must not leave the device spinning.
    if (!load->error().empty())
        if (auto* device = runtime().service<device::Device>()) device->stopBusyIndicator();
}

}  // namespace bayline::menus
