#include <algorithm>
#include <cmath>

#include "platform/render/gl_backend.hpp"
#include "platform/render/material.hpp"
#include "platform/render/view_maths.hpp"

namespace bayline::render::gl {

namespace {

constexpr int kBlendedQueue = 2500;   // queues from here on draw blended, back to front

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
    s.emission = m.isKeywordEnabled("_EMISSION") ? toLinear(m.getColor("_EmissionColor")) * std::max(0.0f, floatOr("_Intensity", 1.0f))
                                                 : glm::vec3(0.0f);
    s.alpha = std::clamp(floatOr("_Transparency", 1.0f), 0.0f, 1.0f);
    s.mainTexture = m.mainTexture();
    s.reflectionTexture = m.getTexture("_ReflectionTex");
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
