#include "platform/render/render_components.hpp"

#include "platform/core/registry.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {

void registerRenderComponents(Registry& registry) {
    // "material" and "materials" name the same slots, so a scene can write either form.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::materials_)
        .field("materials", &MeshRenderer::materials_)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    registry.add<Light>("Light")
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}

void addRenderLoaders(Assets& assets) {
    addMaterialLoader(assets);
    addTextureLoaders(assets);
}

}  // namespace bayline::render
