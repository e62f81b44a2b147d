#pragma once
// Installs the render module into a runtime: the component types (MeshRenderer, Light,
// Camera), the material and texture loaders, the render settings service and the renderer,
// which draws once a window attaches a GL context (never in headless runs).
namespace bayline {
class Runtime;
}

namespace bayline::render {

void installRender(Runtime& runtime);

}  // namespace bayline::render
