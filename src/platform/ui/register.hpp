#pragma once
// Registers the UI components under their scene-file type names: Canvas, RectTransform,
// Image, Text, Button, Toggle, Slider, Dropdown, EventTrigger.
namespace bayline {
class Registry;
}

namespace bayline::ui {
void registerUiComponents(Registry& registry);
}
