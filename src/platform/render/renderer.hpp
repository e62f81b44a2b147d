#pragma once
// The renderer: draws every frame (frame phase 6) once a window has handed it a GL
// context, and does nothing before that or in headless runs, so a game runs the same
// either way.
//
// A frame: cameras that draw into render textures first, then the screen's cameras in
// rising depth (each into its viewport rect, showing the layers of its culling mask,
// cleared as its clear flags say), then the UI canvases and immediate-mode labels on top.
// The scene is drawn at the render service's screen size (the game's resolution) with its
// anti-aliasing, and stretched to the window when the two differ.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/core/service.hpp"
#include "platform/render/image.hpp"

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
    // Draws one camera at once into its target (a mirror's reflection camera renders on
    // request). Does nothing when detached.
    void renderCamera(Camera& camera);
    // Draws the current state again and reads the window's frame back, rows top to bottom.
    [[nodiscard]] Result<Image> captureFrame();

    // Glyph layout and measurement with the game's fonts; works without a context.
    [[nodiscard]] TextRasterizer& text() { return *text_; }

private:
    Runtime& runtime_;
    glm::ivec2 drawable_{1280, 720};
    std::unique_ptr<TextRasterizer> text_;
    std::unique_ptr<gl::Backend> backend_;
};

}  // namespace bayline::render
