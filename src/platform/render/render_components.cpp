/*
 * Connects the render components and asset loaders to the engine: registerRenderComponents ties
 * scene-file names to component types and their members, and addRenderLoaders adds the loaders for
 * materials and textures. The strings are the keys scene files use, so a member can be renamed
 * freely, but changing a string breaks scenes that already use it.
 */
#include "platform/render/render_components.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_effects.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {

// A friend of MeshRenderer, which is what gives it access to the private materials_.
void registerRenderComponents(Registry& registry) {
    // "material" and "materials" name the same slots, so a scene can write either form.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::materials_)
        .field("materials", &MeshRenderer::materials_)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .limits([](const MeshRenderer& r) {
            std::vector<std::string> problems;
            // The models folder hangs off the asset root of the renderer's own runtime, so r must
            // already belong to one when this check runs. An empty mesh name or a primitive passes
            // without a file.
            if (auto p = checkMeshName(r.mesh, r.runtime().assets().root() / "models")) problems.push_back(*p);
            return problems;
        });
    registry.add<Light>("Light")
        .field("lightType", &Light::type)   // "type" names the component in scene files
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture);
    // Image effects are registered as components in their own right, apart from Camera, each with
    // its own settings.
    registry.add<Bloom>("Bloom").field("threshold", &Bloom::threshold).field("intensity", &Bloom::intensity);
    registry.add<ColorGrading>("ColorGrading")
        .field("exposure", &ColorGrading::exposure)
        .field("temperature", &ColorGrading::temperature)
        .field("contrast", &ColorGrading::contrast)
        .field("saturation", &ColorGrading::saturation)
        .field("vignette", &ColorGrading::vignette);
}

// Material files can name textures, so an Assets that loads materials should be given both kinds
// of loader.
void addRenderLoaders(Assets& assets) {
    addMaterialLoader(assets);
    addTextureLoaders(assets);
}

}  // namespace bayline::render
