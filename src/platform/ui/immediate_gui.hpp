#pragma once
// Immediate-mode labels: components add labels in onGUI() every frame; the renderer draws
// the last complete pass over everything else.
//
// GUI rectangles are in screen pixels with the origin at the top left and y down, as
// immediate-mode GUIs measure them (unlike the canvas, whose origin is bottom left).
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect.hpp"

namespace bayline {
struct Time;
}

namespace bayline::ui {

struct GuiStyle {
    int fontSize = 0;   // pixels; 0 for the default size
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::white();
    std::string font;   // empty for the default font
};

struct GuiLabel {
    Rect rect;
    std::string text;   // UTF-8
    GuiStyle style;
};

class ImmediateGui {
public:
    explicit ImmediateGui(const Time& time) : time_(time) {}

    void label(const Rect& rect, std::string text, const GuiStyle& style = {});
    // The latest pass: after a frame, that frame's labels; during a frame before its GUI
    // pass (when the renderer draws), the previous frame's. Empty after a frame without labels.
    [[nodiscard]] const std::vector<GuiLabel>& labels() const { return labels_; }

    // Called at the start of each frame.
    void beginFrame();

private:
    const Time& time_;
    std::vector<GuiLabel> labels_;
    long frame_ = -1;   // the frame whose pass labels_ holds
};

}  // namespace bayline::ui
