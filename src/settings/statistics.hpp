#pragma once
// The statistics panel: the player's lifetime challenge counters, the coin balance and the
// experience bar, read from the store when it starts (LoadState refreshes them).
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Text;
class Slider;
}  // namespace bayline::ui

namespace bayline::settings {

class Statistics final : public Component {
public:
    Ref<ui::Text> TotalPassed;
    Ref<ui::Text> TotalFailed;
    Ref<ui::Text> PassedLevels;
    Ref<ui::Text> TotalCollisions;
    Ref<ui::Text> TotalScores;
    Ref<ui::Text> levelXpTXT;
    Ref<ui::Slider> levelXP;

    void start() override;
    void LoadState();
};

}  // namespace bayline::settings
