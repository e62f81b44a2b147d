#pragma once
// Registration of the render module with the engine: component types for scene files
// and the asset loaders for materials and textures.
namespace bayline {
class Registry;
class Assets;
}  // namespace bayline

namespace bayline::render {

// MeshRenderer, Light, Camera.
void registerRenderComponents(Registry& registry);
// "material" (assets/materials/NAME.json), "texture" (assets/textures/NAME.png|jpg),
// "render texture" (assets/render_textures/NAME.json).
void addRenderLoaders(Assets& assets);

}  // namespace bayline::render
