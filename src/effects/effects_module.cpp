/*
 * Ties the names used in scene files to the fields and handlers of the effect components. Both
 * mirror types pass through one template. The paint sliders and colours are expanded at compile
 * time from the tables beside RuntimeEdit, so a new table entry is registered without a new line
 * here, while the remaining controls are listed by hand.
 */
#include "effects/effects_module.hpp"

#include <utility>

#include "effects/mirror_reflection.hpp"
#include "effects/runtime_edit.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace bayline::effects {

namespace {

// M must be MirrorReflection or derive from it, because the field addresses are taken through M.
// The "template" keyword in the chain is required since the builder's type depends on M.
template <typename M>
void registerMirror(Registry& registry, const char* name) {
    registry.add<M>(name)
        .template field<bool>("m_DisablePixelLights", &M::m_DisablePixelLights)
        .template field<int>("m_TextureSize", &M::m_TextureSize)
        .template field<float>("m_ClipPlaneOffset", &M::m_ClipPlaneOffset)
        .template field<int>("m_ReflectLayers", &M::m_ReflectLayers)
        .limits([](const M& m) {
            std::vector<std::string> problems;
            // Both ends are allowed: 1 and 4096 pass, while 0 and 4097 each report this problem.
            // The mirror clamps to the same range when it creates its texture.
            if (m.m_TextureSize < 1 || m.m_TextureSize > 4096) problems.push_back("m_TextureSize must be 1 to 4096 pixels");
            return problems;
        });
}

// Paint property names without their underscore name the handlers ("Metallic",
// "ReflectionPower", "SecondaryPaint", "1DecalColor").
std::string handlerName(std::string_view field) { return std::string(field.substr(field.front() == '_' ? 1 : 0)); }

// The first fold adds the slider fields, the second their handlers. Each index gets its own
// setSlider<I>, so a handler knows its property without a lookup: index 0 yields field "_Metallic"
// and handler "Metallic". Registration uses the name column, not the property column; the two
// differ for "_ReflectionPower", which edits "_ReflectionExponent".
template <std::size_t... I>
void registerPaintHandlers(ComponentTypeBuilder<RuntimeEdit>& type, std::index_sequence<I...>) {
    (type.field(std::string(kPaintSliders[I].name), kPaintSliders[I].slider), ...);
    (type.op(handlerName(kPaintSliders[I].name), &RuntimeEdit::setSlider<I>), ...);
}

// Colours get handlers only, because the swatch arrives as the handler's argument: "_Color"
// becomes handler "Color", bound to setColour<0>.
template <std::size_t... I>
void registerColourHandlers(ComponentTypeBuilder<RuntimeEdit>& type, std::index_sequence<I...>) {
    (type.op(handlerName(kPaintColours[I]), &RuntimeEdit::setColour<I>), ...);
}

}  // namespace

void registerEffectComponents(Registry& registry) {
    registerMirror<MirrorReflection>(registry, "MirrorReflection");
    registerMirror<MirrorReflectionScript>(registry, "MirrorReflectionScript");

    // The builder needs a name because the two paint helpers take it by non-const reference.
    auto edit = registry.add<RuntimeEdit>("RuntimeEdit");
    edit.field("Mesh", &RuntimeEdit::Mesh);
    registerPaintHandlers(edit, std::make_index_sequence<kPaintSliders.size()>{});
    edit.field("_FlakesEnabled", &RuntimeEdit::_FlakesEnabled)
        .field("_DecalsEnabled", &RuntimeEdit::_DecalsEnabled)
        .field("_ClearCoatEnabled", &RuntimeEdit::_ClearCoatEnabled)
        .field("_FlakesColorOverride", &RuntimeEdit::_FlakesColorOverride)
        .field("_ReflectionColorOverride", &RuntimeEdit::_ReflectionColorOverride)
        .field("_ReflectionColor", &RuntimeEdit::_ReflectionColor)
        .field("_DecalsColorOver", &RuntimeEdit::_DecalsColorOver)
        .field("_ReflectionColorOver", &RuntimeEdit::_ReflectionColorOver)
        .field("_Base", &RuntimeEdit::_Base)
        .field("_Flakes", &RuntimeEdit::_Flakes)
        .field("_Decals", &RuntimeEdit::_Decals)
        .field("_Reflection", &RuntimeEdit::_Reflection)
        .field("Canvas", &RuntimeEdit::Canvas)
        .field("decalOptions", &RuntimeEdit::decalOptions)
        .field("flakeOptions", &RuntimeEdit::flakeOptions);
    registerColourHandlers(edit, std::make_index_sequence<kPaintColours.size()>{});
    // Handler names carry no leading underscore, which keeps "FlakesEnabled" apart from the toggle
    // field "_FlakesEnabled". "On" is bound to OnOff, a wrapper that drops the bool returned by
    // On.
    edit.op("FlakesColorOverride", &RuntimeEdit::FlakesColorOverride)
        .op("ReflectionColorOverride", &RuntimeEdit::ReflectionColorOverride)
        .op("FlakesEnabled", &RuntimeEdit::FlakesEnabled)
        .op("DecalsEnabled", &RuntimeEdit::DecalsEnabled)
        .op("ClearCoatEnabled", &RuntimeEdit::ClearCoatEnabled)
        .op("DecalsColorOver", &RuntimeEdit::DecalsColorOver)
        .op("ReflectionColorOver", &RuntimeEdit::ReflectionColorOver)
        .op("BaseMenu", &RuntimeEdit::BaseMenu)
        .op("FlakesMenu", &RuntimeEdit::FlakesMenu)
        .op("DecalsMenu", &RuntimeEdit::DecalsMenu)
        .op("ReflectionMenu", &RuntimeEdit::ReflectionMenu)
        .op("On", &RuntimeEdit::OnOff)
        .op("Settings", &RuntimeEdit::Settings)
        .op("upd", &RuntimeEdit::upd);
}

void install(Runtime& runtime) { registerEffectComponents(runtime.registry()); }

}  // namespace bayline::effects
