#include "platform/ui/immediate_gui.hpp"

#include "platform/core/time.hpp"

namespace bayline::ui {

void ImmediateGui::label(const Rect& rect, std::string text, const GuiStyle& style) {
    if (frame_ != time_.frameCount) {
        labels_.clear();
        frame_ = time_.frameCount;
    }
    labels_.push_back(GuiLabel{rect, std::move(text), style});
}

void ImmediateGui::beginFrame() {
    // The previous frame made no labels: what is held is older and no longer drawn.
    if (frame_ < time_.frameCount - 1) labels_.clear();
}

}  // namespace bayline::ui
