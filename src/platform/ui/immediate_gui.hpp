#pragma once
// Immediate-mode labels: components add labels from onGUI() every frame, and a label shows
// only as long as it is added again each frame.
//
// The renderer draws in the frame's render phase, which comes before that frame's GUI pass,
// so it draws drawnLabels(): the last complete pass (the previous frame's), over everything
// else. labels() is the current frame's pass so far; after a frame, that frame's labels.
//
// GUI rectangles are in screen pixels with the origin at the top left and y down, as
// immediate-mode GUIs measure them (unlike the canvas, whose origin is bottom left).
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect.hpp"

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
    void label(const Rect& rect, std::string text, const GuiStyle& style = {});

    [[nodiscard]] const std::vector<GuiLabel>& labels() const { return pass_; }
    [[nodiscard]] const std::vector<GuiLabel>& drawnLabels() const { return drawn_; }

    // Ends the previous frame's pass (its labels become the drawn ones) and starts a new
    // one; the UI service calls it after the frame's late updates, before rendering.
    void beginPass();

private:
    std::vector<GuiLabel> pass_;
    std::vector<GuiLabel> drawn_;
};

}  // namespace bayline::ui
