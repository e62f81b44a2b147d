/*
 * Connects the paint editor's controls with the car's paint material in both directions. Handlers
 * read a control and write one property or keyword, while upd reads the material and sets the
 * controls. Both go through paint(), which looks the renderer up afresh, so neither holds on to
 * the material of a replaced car. A sequence begun at start repeats the refresh and also keeps the
 * orbit camera's input in step with the panel.
 */
#include "effects/runtime_edit.hpp"

#include "cameras/my_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace bayline::effects {

namespace {

constexpr std::string_view kFlakesColorOverride = "_FlakesColorOverride";
constexpr std::string_view kReflectionColorOverride = "_ReflectionColorOverride";
constexpr std::string_view kPaintShader = "CarPaint";

// Returns the first renderer with the paint shader in any of its material slots, so a body whose
// paint is not in slot 0 is still found.
render::MeshRenderer* paintedIn(GameObject& object) {
    for (auto* renderer : object.getComponentsInChildren<render::MeshRenderer>())
        for (const auto& material : renderer->sharedMaterials())
            if (material && material->shader() == kPaintShader) return renderer;
    return nullptr;
}

// Climbs to the top because the tagged object may sit below the car's root, with the painted body
// in another branch.
GameObject& rootOf(GameObject& object) {
    GameObject* at = &object;
    while (at->parent()) at = at->parent();
    return *at;
}

// A missing object or toggle counts as off, so a handler called without one switches its feature
// off.
bool toggleOn(GameObject* object) {
    const auto* toggle = object ? object->getComponent<ui::Toggle>() : nullptr;
    return toggle && toggle->isOn();
}

// A missing drop-down reads as 0, the "Over" option.
int dropdownValue(GameObject* object) {
    const auto* dropdown = object ? object->getComponent<ui::Dropdown>() : nullptr;
    return dropdown ? dropdown->value() : 0;
}

void showIf(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void RuntimeEdit::start() {
    startSequence("upd", refreshEverySecond());
    setOrbitInput();
}

Sequence RuntimeEdit::refreshEverySecond() {
    for (;;) {
        upd();
        setOrbitInput();   // checked once a second too, whoever showed or hid the panel
        co_await wait(1.0f);
    }
}

// The object named by Mesh is used if it has a renderer, whatever its shader. Otherwise the
// player's car is searched and the result stored in Mesh, so later calls take the short way. If
// nothing is found Mesh stays as it is and the next call searches again.
render::MeshRenderer* RuntimeEdit::paintedRenderer() {
    if (GameObject* model = Mesh.get())
        if (auto* renderer = model->getComponent<render::MeshRenderer>()) return renderer;
    // The car on show was re-created (a browse step): follow the new one.
    GameObject* player = runtime().findWithTag("Player");
    render::MeshRenderer* renderer = player ? paintedIn(rootOf(*player)) : nullptr;
    if (renderer) Mesh.reset(&renderer->gameObject());
    return renderer;
}

std::shared_ptr<render::Material> RuntimeEdit::paint() {
    render::MeshRenderer* renderer = paintedRenderer();
    // Replaced on each call, and set to null when no painted car is there, so callers must test
    // the result.
    Mat = renderer ? renderer->material() : nullptr;
    return Mat;
}

void RuntimeEdit::writeFloat(std::string_view property, float value) {
    if (auto material = paint()) material->setFloat(property, value);
}

void RuntimeEdit::writeSwatch(std::string_view property, GameObject* swatch) {
    const auto* image = swatch ? swatch->getComponent<ui::Image>() : nullptr;
    // A swatch without an image has no colour to give, so the paint keeps its own.
    if (!image) return;
    if (auto material = paint()) material->setColor(property, image->color);
}

void RuntimeEdit::SetKeyword(std::string_view keyword, bool state) {
    auto material = paint();
    if (!material) return;
    if (state) material->enableKeyword(keyword);
    else material->disableKeyword(keyword);
}

// The switch is stored as a float of exactly 1 or 0, and upd compares with 1 to read it back.
void RuntimeEdit::FlakesColorOverride(GameObject* toggle) { writeFloat(kFlakesColorOverride, toggleOn(toggle) ? 1.0f : 0.0f); }

void RuntimeEdit::ReflectionColorOverride(GameObject* toggle) {
    const bool on = toggleOn(toggle);
    writeFloat(kReflectionColorOverride, on ? 1.0f : 0.0f);
    // Shows or hides the swatch at once instead of leaving it to the next refresh.
    showIf(_ReflectionColor, on);
}

void RuntimeEdit::FlakesEnabled(GameObject* toggle) { SetKeyword(kFlakes, toggleOn(toggle)); }
void RuntimeEdit::DecalsEnabled(GameObject* toggle) { SetKeyword(kDecals, toggleOn(toggle)); }
void RuntimeEdit::ClearCoatEnabled(GameObject* toggle) { SetKeyword(kClearCoat, toggleOn(toggle)); }
// Option 0 is "Over" and option 1 "Under", so any value but 0 turns the "Under" keyword on.
void RuntimeEdit::DecalsColorOver(GameObject* dropdown) { SetKeyword(kDecalsUnder, dropdownValue(dropdown) != 0); }
void RuntimeEdit::ReflectionColorOver(GameObject* dropdown) { SetKeyword(kReflectionUnder, dropdownValue(dropdown) != 0); }

void RuntimeEdit::showOnly(const Ref<GameObject>& panel) {
    // Hiding comes first, since it covers all four panels, the requested one included. With an
    // empty reference no panel is left open.
    On();
    showIf(panel, true);
}

void RuntimeEdit::BaseMenu() { showOnly(_Base); }
void RuntimeEdit::FlakesMenu() { showOnly(_Flakes); }
void RuntimeEdit::DecalsMenu() { showOnly(_Decals); }
void RuntimeEdit::ReflectionMenu() { showOnly(_Reflection); }

bool RuntimeEdit::On() {
    for (const auto* panel : {&_Base, &_Flakes, &_Decals, &_Reflection}) showIf(*panel, false);
    return true;
}

void RuntimeEdit::Settings() {
    if (GameObject* canvas = Canvas.get()) canvas->setActive(!canvas->activeSelf());
    // Applied here so the camera reacts to the button at once rather than at the next one-second
    // check.
    setOrbitInput();
}

void RuntimeEdit::setOrbitInput() {
    GameObject* camera = runtime().findWithTag("MainCamera");
    auto* orbit = camera ? camera->getComponent<cameras::MyCamera>() : nullptr;
    const GameObject* canvas = Canvas.get();
    // With no canvas, or a hidden one, the camera takes input.
    if (orbit) orbit->Rotation.SetInput(!canvas || !canvas->activeSelf());
}

// Copies the material's state into the controls; with no paint to read they stay as they are. The
// toggles are set before the drop-downs because the decal drop-down's visibility is read from the
// flakes toggle.
void RuntimeEdit::upd() {
    auto material = paint();
    if (!material) return;
    for (const PaintSlider& s : kPaintSliders)
        if (ui::Slider* slider = (this->*s.slider).get()) slider->setValueWithoutNotify(material->getFloat(s.property));
    if (auto* t = _FlakesColorOverride.get()) t->setIsOnWithoutNotify(material->getFloat(kFlakesColorOverride) == 1.0f);
    if (auto* t = _ReflectionColorOverride.get()) t->setIsOnWithoutNotify(material->getFloat(kReflectionColorOverride) == 1.0f);
    const bool flakes = material->isKeywordEnabled(kFlakes);
    const bool decals = material->isKeywordEnabled(kDecals);
    if (auto* t = _FlakesEnabled.get()) t->setIsOnWithoutNotify(flakes);
    if (auto* t = _DecalsEnabled.get()) t->setIsOnWithoutNotify(decals);
    if (auto* t = _ClearCoatEnabled.get()) t->setIsOnWithoutNotify(material->isKeywordEnabled(kClearCoat));
    if (ui::Dropdown* d = _DecalsColorOver.get()) {
        // Without a flakes toggle this drop-down is hidden, even if the material has flakes on.
        d->gameObject().setActive(_FlakesEnabled.get() && _FlakesEnabled->isOn());
        d->setValueWithoutNotify(material->isKeywordEnabled(kDecalsUnder) ? 1 : 0);
    }
    if (ui::Dropdown* d = _ReflectionColorOver.get()) {
        d->setValueWithoutNotify(material->isKeywordEnabled(kReflectionUnder) ? 1 : 0);
        if (decals || flakes) {
            d->gameObject().setActive(true);
            // Decals win when both layers are on. With decals and flakes enabled and the "Under"
            // keyword set, the value is 1 and the list reads "Under Decals".
            const auto& pair = decals ? decalOptions : flakeOptions;
            d->options = pair;
            // The value was set before the options were replaced, so the shown text has to be
            // refreshed to match the new list.
            d->refreshShownValue();
        } else {
            d->gameObject().setActive(false);
        }
    }
    // The same rule as in ReflectionColorOverride, repeated here for changes made outside the
    // editor.
    showIf(_ReflectionColor, material->getFloat(kReflectionColorOverride) == 1.0f);
}

}  // namespace bayline::effects
