/*
 * Gathers each pass's labels in one list, which beginPass() hands over whole to be drawn.
 */
#include "platform/ui/immediate_gui.hpp"

namespace bayline::ui {

void ImmediateGui::label(const Rect& rect, std::string text, const GuiStyle& style) {
    pass_.push_back(GuiLabel{rect, std::move(text), style});
}

void ImmediateGui::beginPass() {
    drawn_ = std::move(pass_);
    // A moved-from vector has unspecified contents, so clear() guarantees the empty start.
    pass_.clear();
}

}  // namespace bayline::ui
