#include <algorithm>
#include <cmath>

#include "platform/render/gl_backend.hpp"
#include "platform/render/material.hpp"
#include "platform/render/view_maths.hpp"

namespace bayline::render::gl {

namespace {

constexpr int kBlendedQueue = 2500;   // queues from here on draw blended, back to front

glm::vec4 linear(const Color& c) { return {toLinear(c), c.a}; }

// The car paint's layers and their values, as the material holds them (an unset property
// reads 0, as the paint editor shows it).
void readPaint(MaterialState& s, const Material& m) {
    s.paint = 0;
    if (m.shader() != "CarPaint") return;
    auto f = [&m](std::string_view name) { return m.getFloat(name); };
    s.paint = 1 + (m.isKeywordEnabled("FLAKES") ? 1 : 0) + (m.isKeywordEnabled("DECALS") ? 2 : 0) + (m.isKeywordEnabled("REF") ? 4 : 0);
    s.paintA = {f("_FresnelScale"), f("_FresnelPaintExponent"), f("_FlakesQuantity"), f("_FlakesSize")};
    s.paintB = {f("_FlakesMetallic"), f("_FlakesSmoothness"), f("_FlakesDistance"), f("_FlakesColorOverride")};
    s.paintC = {f("_ReflectionIntensity"), f("_ReflectionStrength"), f("_ReflectionExponent"), f("_ReflectionBlur")};
    s.paintD = {f("_ClearCoatSmoothness"), f("_ClearCoatNormalScale"), m.isKeywordEnabled("DECALS_Under") ? 1.0f : 0.0f,
                m.isKeywordEnabled("REF_Under") ? 1.0f : 0.0f};
    s.secondaryPaint = linear(m.getColor("_SecondaryPaint"));
    s.flakesColour = m.colors().contains("_FlakesColor") ? toLinear(m.getColor("_FlakesColor")) : glm::vec3(1.0f);
    s.reflectionColour = glm::vec4(toLinear(m.getColor("_ReflectionColor")), f("_ReflectionColorOverride"));
    static constexpr std::string_view kDecals[5] = {"_1DecalColor", "_2DecalColor", "_3DecalColor", "_4DecalColor", "_5DecalColor"};
    for (int i = 0; i < 5; ++i) s.decalColours[i] = linear(m.getColor(kDecals[i]));
    // Car paint glows in its emission colour without the keyword other shaders need.
    s.emission += toLinear(m.getColor("_EmissionColor")) * std::max(0.0f, m.floats().contains("_Intensity") ? f("_Intensity") : 1.0f);
}

void read(MaterialState& s, const Material& m) {
    auto floatOr = [&m](std::string_view name, float fallback) { return m.floats().contains(name) ? m.getFloat(name) : fallback; };
    const std::string& shader = m.shader();
    s.version = m.version();
    s.unlit = shader == "Unlit";
    s.queue = m.renderQueue();
    // Fading obstacles ease "_Transparency" below 1 and then need blending.
    s.blended = s.queue >= kBlendedQueue || (m.floats().contains("_Transparency") && m.getFloat("_Transparency") < 0.999f);
    const Color c = m.color();
    s.colour = {c.r, c.g, c.b, c.a};
    s.texST = {m.mainTextureScale(), m.mainTextureOffset()};
    s.worldUv = std::clamp(std::round(floatOr("_WorldUV", 0.0f)), 0.0f, 2.0f);
    s.gloss = std::clamp(floatOr("_Glossiness", 0.3f), 0.0f, 1.0f);
    s.specPower = std::exp2(10.0f * s.gloss + 1.0f);
    s.metallic = std::clamp(floatOr("_Metallic", 0.0f), 0.0f, 1.0f);
    s.reflect = std::max(0.0f, floatOr("_ReflectionIntensity", shader == "CarPaint" ? 0.3f : 0.0f));
    s.emission = m.isKeywordEnabled("_EMISSION") && shader != "CarPaint" ? toLinear(m.getColor("_EmissionColor")) * std::max(0.0f, floatOr("_Intensity", 1.0f))
                                                 : glm::vec3(0.0f);
    s.alpha = std::clamp(floatOr("_Transparency", 1.0f), 0.0f, 1.0f);
    s.mainTexture = m.mainTexture();
    s.reflectionTexture = m.getTexture("_ReflectionTex");
    readPaint(s, m);
}

}  // namespace

const MaterialState& Backend::materialState(const std::shared_ptr<const Material>& material) {
    MaterialState& s = materials_[material.get()];
    // A new material at a freed one's address starts its versions again: the weak
    // pointer tells the two apart.
    if (s.source.lock() != material || s.version != material->version()) {
        s.source = material;
        read(s, *material);
    }
    return s;
}

const MaterialState& Backend::upToDate(const MaterialState& state) {
    const std::shared_ptr<const Material> material = state.source.lock();
    return material && material->version() != state.version ? materialState(material) : state;
}

}  // namespace bayline::render::gl
