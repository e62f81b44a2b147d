/*
 * Keeps a running average of the frame time in update() and draws it as a label in onGUI().
 */
#include "settings/fps.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/runtime.hpp"
#include "platform/ui/immediate_gui.hpp"
#include "platform/ui/ui_system.hpp"
#include "settings/readout_texts.hpp"

namespace bayline::settings {

void FPS::update() { deltaTime += (runtime().time().deltaTime - deltaTime) * 0.1f; }

std::string FPS::readout(float seconds) {
    const float rate = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    // A tiny positive duration can still make the division overflow to infinity, hence the second
    // check.
    return fmt::format(fmt::runtime(texts::kFrameTime), seconds * 1000.0f, std::isfinite(rate) ? rate : 0.0f);
}

void FPS::onGUI() {
    auto* ui = runtime().service<ui::UiSystem>();
    if (!ui) return;
    const glm::ivec2 screen(ui->screenSize());
    // Whole-number division: 720 pixels give 48.
    const int height = screen.y * 2 / 30;
    ui::GuiStyle style;
    style.fontSize = height;
    style.alignment = ui::TextAnchor::UpperLeft;
    style.textColor = color;
    ui->gui().label(ui::Rect{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(height)}, readout(deltaTime), style);
}

}  // namespace bayline::settings
