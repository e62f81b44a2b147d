#pragma once
// Registration of the UI module with the engine.
//
// Controls and their value events: setting a Toggle's isOn, a Slider's value or a
// Dropdown's value from code (setIsOn / setValue, or the bound operations of the same
// names) fires the control's onValueChanged when the value changes, exactly as a player's
// change does; setting the value it already has fires nothing. Loading a scene, a
// console `set` of the field and the *WithoutNotify setters change it silently.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::ui {

// Canvas, RectTransform, Image, Text, Button, Toggle, Slider, Dropdown, EventTrigger as
// scene-file types, with their designer-set fields and bindable operations.
void registerUiComponents(Registry& registry);

// Registers the UI component types and adds the UI service (and the input service it reads
// pointers from, when missing); a second call does nothing. Reach the service with
// runtime.service<ui::UiSystem>().
void installUi(Runtime& runtime);

}  // namespace bayline::ui
