#pragma once
// The renderer: draws every frame (frame phase 6) once a window has handed it a GL
// context, and does nothing before that or in headless runs, so a game runs the same
// either way.
//
// A frame: cameras that draw into render textures first, then the screen's cameras in
// rising depth (each into its viewport rect, showing the layers of its culling mask,
// cleared as its clear flags say), then the image effects the screen's cameras carry
// (bloom, colour grading: image_effects.hpp) over what they drew, then the UI canvases and
// immediate-mode labels on top.
// The scene is drawn at the render service's screen size (the game's resolution) with its
// anti-aliasing, and stretched to the window when the two differ.
//
// Before a camera draws, onPreRender() runs on the components of the camera's object and of
// every object it is about to draw, with RenderSystem::currentCamera() naming the camera: a
// mirror renders its reflection there, through renderCamera().
//
// What the data means here: a material's shader "Unlit" ignores light, "CarPaint" adds a
// clear coat ("_ReflectionIntensity"), "Transparent" (or transparent: true) blends; floats
// "_Glossiness", "_Metallic" and "_Transparency" (below 1 fades the object out), colour
// "_EmissionColor" times "_Intensity" glows while keyword "_EMISSION" is on, texture
// "_ReflectionTex" is laid over the surface in screen space. The brightest directional light
// is the sun; its shadows field and the quality level (0 none, 1 hard, 2 and up soft, wider
// and sharper as it rises) decide its shadows. Point and spot lights: pixelLightCount per
// object, at most 4.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/core/service.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_system.hpp"

namespace bayline::render {

class Camera;
class TextRasterizer;

namespace gl {
class Backend;
}

class Renderer final : public Service {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;

    // Builds the GL resources in the context current on this thread (desktop GL 3.3 core
    // or GL ES 3.0). The error names what failed; the renderer then stays detached.
    Result<void> attachContext();
    // Frees the GL resources; call while the context is still current.
    void detachContext();
    [[nodiscard]] bool attached() const { return backend_ != nullptr; }
    // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 core" or empty when detached.
    [[nodiscard]] std::string contextDescription() const;

    // The window's drawable size in pixels, where the frame ends up.
    void setDrawableSize(glm::ivec2 pixels);
    [[nodiscard]] glm::ivec2 drawableSize() const { return drawable_; }

    void render(Runtime& runtime) override;
    // Whether frames draw (they do unless a runner says otherwise). A browser shows only
    // what is drawn when the page's call returns, so its console runs a command's frames
    // undrawn and then draws what they left once (drawAgain).
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Draws the current state once more, outside a frame.
    void drawAgain();
    // Draws one camera at once into its target (a mirror's reflection camera renders on
    // request). Does nothing when detached.
    void renderCamera(Camera& camera);
    // Draws the current state again and reads the window's frame back, rows top to bottom.
    [[nodiscard]] Result<Image> captureFrame();

    // What frames are drawn with now: after a drawn frame, what that frame used; before
    // one (or detached, or headless), what the render service plans.
    [[nodiscard]] SettingsInUse settingsInUse() const;

    // Uploads of run-time meshes since attaching: one each time a drawn mesh changed; 0
    // when detached.
    [[nodiscard]] long runtimeMeshUploads() const;

    // Glyph layout and measurement with the game's fonts; works without a context.
    [[nodiscard]] TextRasterizer& text() { return *text_; }

private:
    Runtime& runtime_;
    glm::ivec2 drawable_{1280, 720};
    bool drawing_ = true;
    std::unique_ptr<TextRasterizer> text_;
    std::unique_ptr<gl::Backend> backend_;
};

}  // namespace bayline::render
