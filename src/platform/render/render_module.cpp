/*
 * Wires the render module into a runtime by registering its component types and asset loaders,
 * then adding the settings service followed by the renderer.
 */
#include "platform/render/render_module.hpp"

#include "platform/core/runtime.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"

namespace bayline::render {

void installRender(Runtime& runtime) {
    registerRenderComponents(runtime.registry());
    addRenderLoaders(runtime.assets());
    runtime.addService(std::make_unique<RenderSystem>());
    runtime.addService(std::make_unique<Renderer>(runtime));
}

}  // namespace bayline::render
