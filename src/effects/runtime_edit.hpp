#pragma once
// RuntimeEdit: the on-screen editor of a car's paint. Its sliders, toggles, drop-down
// lists and colour swatches write the paint material's shader properties and keywords at
// once, and once a second the controls are set again from the material (without firing
// their events: a refresh only reads), so a change made elsewhere, the garage's paint
// palette included, shows within a second.
//
// It always edits the paint the renderer of the car on show owns: `Mesh` names the painted
// object, and when that object is gone (the garage re-creates the car on every browse
// step) the painted body of the object tagged "Player" takes its place. The palette writes
// the same material instance, so either one repaints the car after the other.
//
// While the editor panel is shown the orbit camera on the main camera reads no input.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::render {
class Material;
class MeshRenderer;
}  // namespace bayline::render
namespace bayline::ui {
class Dropdown;
class Slider;
class Toggle;
}  // namespace bayline::ui

namespace bayline::effects {

// The colour properties the swatches set.
inline constexpr std::array<std::string_view, 9> kPaintColours{
    "_Color", "_SecondaryPaint", "_EmissionColor", "_ReflectionColor", "_1DecalColor",
    "_2DecalColor", "_3DecalColor", "_4DecalColor", "_5DecalColor"};

class RuntimeEdit final : public Component {
public:
    static constexpr std::string_view kFlakes = "FLAKES", kDecals = "DECALS", kClearCoat = "REF";
    static constexpr std::string_view kDecalsUnder = "DECALS_Under", kReflectionUnder = "REF_Under";

    Ref<GameObject> Mesh;
    std::shared_ptr<render::Material> Mat;
    Ref<ui::Slider> _Metallic, _Glossiness, _FresnelScale, _FresnelPaintExponent;
    Ref<ui::Slider> _FlakesQuantity, _FlakesMetallic, _FlakesSmoothness, _FlakesSize, _FlakesDistance;
    Ref<ui::Slider> _ReflectionIntensity, _ReflectionStrength, _ReflectionPower, _ReflectionBlur;
    Ref<ui::Slider> _ClearCoatSmoothness, _ClearCoatNormalScale;
    Ref<ui::Toggle> _FlakesEnabled, _DecalsEnabled, _ClearCoatEnabled;
    Ref<ui::Toggle> _FlakesColorOverride, _ReflectionColorOverride;
    Ref<GameObject> _ReflectionColor;
    Ref<ui::Dropdown> _DecalsColorOver, _ReflectionColorOver;
    Ref<GameObject> _Base, _Flakes, _Decals, _Reflection;
    Ref<GameObject> Canvas;
    // The reflection drop-down's two options over decals and over flakes (player-visible text).
    std::vector<std::string> decalOptions{"Over Decals", "Under Decals"};
    std::vector<std::string> flakeOptions{"Over Flakes", "Under Flakes"};

    void start() override;

    // Slider handlers, one per slider (kPaintSliders[I]), given the new value.
    template <std::size_t I>
    void setSlider(float value);
    // Colour handlers, one per colour property (kPaintColours[I]), given the swatch.
    template <std::size_t I>
    void setColour(GameObject* swatch) { writeSwatch(kPaintColours[I], swatch); }

    void FlakesColorOverride(GameObject* toggle);
    void ReflectionColorOverride(GameObject* toggle);
    void FlakesEnabled(GameObject* toggle);
    void DecalsEnabled(GameObject* toggle);
    void ClearCoatEnabled(GameObject* toggle);
    void DecalsColorOver(GameObject* dropdown);
    void ReflectionColorOver(GameObject* dropdown);

    void BaseMenu();
    void FlakesMenu();
    void DecalsMenu();
    void ReflectionMenu();
    bool On();
    void OnOff() { On(); }
    void Settings();

    void SetKeyword(std::string_view keyword, bool state);
    void upd();

    // The paint being edited now: the own material of the car on show (null when none).
    [[nodiscard]] std::shared_ptr<render::Material> paint();

private:
    Sequence refreshEverySecond();
    void writeFloat(std::string_view property, float value);
    void writeSwatch(std::string_view property, GameObject* swatch);
    void setOrbitInput();
    [[nodiscard]] render::MeshRenderer* paintedRenderer();
    void showOnly(const Ref<GameObject>& panel);
};

// Each slider, its scene-file name and the float property it edits.
struct PaintSlider {
    std::string_view name;
    Ref<ui::Slider> RuntimeEdit::*slider;
    std::string_view property;
};
inline constexpr std::array kPaintSliders{
    PaintSlider{"_Metallic", &RuntimeEdit::_Metallic, "_Metallic"},
    PaintSlider{"_Glossiness", &RuntimeEdit::_Glossiness, "_Glossiness"},
    PaintSlider{"_FresnelScale", &RuntimeEdit::_FresnelScale, "_FresnelScale"},
    PaintSlider{"_FresnelPaintExponent", &RuntimeEdit::_FresnelPaintExponent, "_FresnelPaintExponent"},
    PaintSlider{"_FlakesQuantity", &RuntimeEdit::_FlakesQuantity, "_FlakesQuantity"},
    PaintSlider{"_FlakesMetallic", &RuntimeEdit::_FlakesMetallic, "_FlakesMetallic"},
    PaintSlider{"_FlakesSmoothness", &RuntimeEdit::_FlakesSmoothness, "_FlakesSmoothness"},
    PaintSlider{"_FlakesSize", &RuntimeEdit::_FlakesSize, "_FlakesSize"},
    PaintSlider{"_FlakesDistance", &RuntimeEdit::_FlakesDistance, "_FlakesDistance"},
    PaintSlider{"_ReflectionIntensity", &RuntimeEdit::_ReflectionIntensity, "_ReflectionIntensity"},
    PaintSlider{"_ReflectionStrength", &RuntimeEdit::_ReflectionStrength, "_ReflectionStrength"},
    PaintSlider{"_ReflectionPower", &RuntimeEdit::_ReflectionPower, "_ReflectionExponent"},
    PaintSlider{"_ReflectionBlur", &RuntimeEdit::_ReflectionBlur, "_ReflectionBlur"},
    PaintSlider{"_ClearCoatSmoothness", &RuntimeEdit::_ClearCoatSmoothness, "_ClearCoatSmoothness"},
    PaintSlider{"_ClearCoatNormalScale", &RuntimeEdit::_ClearCoatNormalScale, "_ClearCoatNormalScale"},
};

template <std::size_t I>
void RuntimeEdit::setSlider(float value) {
    writeFloat(kPaintSliders[I].property, value);
}

}  // namespace bayline::effects
