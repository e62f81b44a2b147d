/*
 * Stands between the runtime and the GL backend, which exists only while a context is attached.
 * Frame, redraw, single-camera and capture calls go to that backend, and those that need it do
 * nothing or return an error without it. The text rasterizer is created with the renderer instead,
 * so text can be measured before any context exists.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/gl_backend.hpp"
#include "platform/render/text_raster.hpp"

namespace bayline::render {

Renderer::Renderer(Runtime& runtime)
    : runtime_(runtime), text_(std::make_unique<TextRasterizer>(runtime.assets().root() / "fonts")) {}

Renderer::~Renderer() = default;

Result<void> Renderer::attachContext() {
    // Built in a local and moved into backend_ only after init() succeeds, so a failure leaves the
    // member as it was.
    auto backend = std::make_unique<gl::Backend>(runtime_, *text_);
    if (auto r = backend->init(); !r) return r;
    log::info("render", "drawing with {}", backend->description());
    backend_ = std::move(backend);
    return {};
}

void Renderer::detachContext() { backend_.reset(); }

std::string Renderer::contextDescription() const { return backend_ ? backend_->description() : std::string(); }

long Renderer::runtimeMeshUploads() const { return backend_ ? backend_->runtimeMeshUploads() : 0; }

SettingsInUse Renderer::settingsInUse() const {
    const auto* system = runtime_.service<RenderSystem>();
    SettingsInUse use = system ? settingsPlanned(system->plan(runtime_)) : SettingsInUse{};
    // Full screen and vertical sync keep their planned values, since they are not taken from the
    // drawn frame.
    if (backend_ && backend_->inUse().drawn) {
        const gl::FrameInUse& drawn = backend_->inUse();
        use.qualityLevel = drawn.qualityLevel;
        use.resolution = drawn.screen;
        use.antiAliasing = drawn.samples;
        use.textureLimit = drawn.textureLimit;
        use.bloom = drawn.bloom;
        use.colorGrading = drawn.colorGrading;
    }
    return use;
}

// At least one pixel each way, so a window reporting 0x0 is drawn as 1x1.
void Renderer::setDrawableSize(glm::ivec2 pixels) { drawable_ = glm::max(pixels, glm::ivec2(1)); }

void Renderer::render(Runtime&) {
    if (backend_ && drawing_) backend_->drawFrame(drawable_);
}

void Renderer::drawAgain() {
    // Ignores drawing_ on purpose: this is how a frame gets shown while regular drawing is
    // switched off.
    if (backend_) backend_->drawFrame(drawable_);
}

void Renderer::renderCamera(Camera& camera) {
    if (backend_) backend_->drawSingleCamera(camera);
}

Result<Image> Renderer::captureFrame() {
    if (!backend_) return Error{"no window to capture: the renderer has no GL context"};
    // Drawn afresh because a window's back buffer has no defined content after a swap.
    backend_->drawFrame(drawable_);
    return backend_->readFrame(drawable_);
}

}  // namespace bayline::render
