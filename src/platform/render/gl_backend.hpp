#pragma once
// The OpenGL backend behind Renderer: private to the render module's gl_*.cpp files.
// It uses nothing outside OpenGL ES 3.0, so the same code serves desktop GL 3.3 core.
//
// gl_backend.cpp     set-up, meshes, textures, render targets, the frame and its hand-over
// gl_scene_pass.cpp  lights, the sun's shadow map, the sky and each camera's meshes
// gl_ui_pass.cpp     canvases (images, text) and immediate-mode labels
// gl_material_state.cpp  a material's shader inputs, worked out again only when it changes
// gl_post_pass.cpp   the image effects (bloom, colour grading) over the drawn frame
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl_look.hpp"
#include "platform/render/gl_objects.hpp"
#include "platform/render/image.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/render_system.hpp"

namespace bayline {
class Runtime;
class GameObject;
}  // namespace bayline

namespace bayline::ui {
class Graphic;
class Image;
class Text;
struct RectLayout;
}  // namespace bayline::ui

namespace bayline::render {
class Camera;
class Material;
class MeshRenderer;
class RenderSystem;
class RenderTexture;
class RuntimeMesh;
class Texture;
class TextRasterizer;
struct TextStyle;
}  // namespace bayline::render

namespace bayline::render::gl {

struct GpuMesh {
    VertexArray vao;
    Buffer vertices;
    Buffer indices;
    int indexCount = 0;
    Bounds bounds;
    bool vertexColors = false;        // has attribute 3, a colour per vertex
    std::size_t vertexCapacity = 0;   // bytes the buffers hold; a run-time mesh grows them
    std::size_t indexCapacity = 0;
};

// A run-time mesh as uploaded, stale once its version moves on.
struct GpuRuntimeMesh {
    std::weak_ptr<const RuntimeMesh> source;   // the entry is gone once this expires
    std::uint64_t version = 0;
    GpuMesh mesh;
};

struct GpuTexture {
    TextureObject texture;
    std::weak_ptr<const render::Texture> source;   // the entry is stale once this expires
    std::uint64_t version = 0;
    int baseLevel = -1;
};

// Somewhere to draw: a framebuffer with a colour texture (or renderbuffer) and depth, and
// a multisampled twin that is resolved into it when samples > 1.
struct Target {
    glm::ivec2 size{0};
    int samples = 0;
    int drawnSamples = 0;   // what the driver gave for `samples` (it may round up)
    int depthBits = 24;
    bool colourTexture = false;
    Framebuffer fbo;
    TextureObject colour;
    Renderbuffer colourBuffer;
    Renderbuffer depth;
    Framebuffer msaaFbo;
    Renderbuffer msaaColour;
    Renderbuffer msaaDepth;
    [[nodiscard]] unsigned drawFramebuffer() const { return samples > 1 ? msaaFbo.get() : fbo.get(); }
};

struct RenderTextureTarget {
    std::weak_ptr<const RenderTexture> source;
    Target target;
};

struct PointLight {
    glm::vec3 position{0.0f};
    float range = 10.0f;
    glm::vec3 colour{0.0f};          // linear, times intensity
    glm::vec3 spotDirection{0.0f};
    float spotCos = -2.0f;           // cosine of the half cone; -2 for a point light
};

struct FrameLights {
    bool hasSun = false;
    glm::vec3 sunDirection{0.3f, -0.8f, 0.5f};   // the way the light travels
    glm::vec3 sunColour{0.0f};                   // linear, times intensity
    LightShadows shadows = LightShadows::None;
    std::vector<PointLight> points;
};

// What the lit shader takes from a material, read from its property maps once per change.
struct MaterialState {
    std::weak_ptr<const Material> source;   // the entry is stale once this expires
    std::uint64_t version = 0;
    bool unlit = false;
    bool blended = false;
    int queue = 0;
    glm::vec4 colour{1.0f};
    glm::vec4 texST{1.0f, 1.0f, 0.0f, 0.0f};
    float worldUv = 0.0f;   // "_WorldUV": 0 mesh UVs, 1 world metres, 2 world metres on walls only
    float gloss = 0.0f, specPower = 1.0f, metallic = 0.0f, reflect = 0.0f, alpha = 1.0f;
    glm::vec3 emission{0.0f};
    std::shared_ptr<Texture> mainTexture;
    std::shared_ptr<Texture> reflectionTexture;
    // Car paint ("CarPaint"): 0 for other shaders, else 1 + the layers its keywords switch on
    // (1 FLAKES, 2 DECALS, 4 REF); the values are those of the uniforms of the same names.
    int paint = 0;
    glm::vec4 paintA{0.0f}, paintB{0.0f}, paintC{0.0f}, paintD{0.0f};
    glm::vec4 secondaryPaint{0.0f}, reflectionColour{0.0f};
    glm::vec3 flakesColour{1.0f};
    glm::vec4 decalColours[5]{};
};

struct DrawItem {
    MeshRenderer* renderer = nullptr;
    const MaterialState* material = nullptr;   // null draws the missing-material look
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec3 centre{0.0f};          // world bounding sphere
    float radius = 0.0f;
    float viewDepth = 0.0f;
    int queue = 0;
    bool blended = false;
};

struct LitProgram {
    Program program;
    int model = -1, normalMatrix = -1, viewProj = -1, shadowMatrix = -1, texST = -1, worldUv = -1;
    int color = -1, mainTex = -1, emission = -1, gloss = -1, specPower = -1, metallic = -1, reflect = -1, alpha = -1;
    int reflectionTex = -1, viewport = -1;
    int cameraPos = -1, sunDir = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1, fogDensity = -1;
    int shadowMap = -1, shadowTexel = -1;
    int pointCount = -1, pointPos = -1, pointColor = -1, pointSpot = -1;
    int zenith = -1, horizon = -1, groundColor = -1;
    int paintA = -1, paintB = -1, paintC = -1, paintD = -1, secondaryPaint = -1, flakesColor = -1, reflectionColor = -1, decalColor = -1;
    long cameraPass = -1;   // the camera pass whose uniforms it holds
    const MaterialState* material = nullptr;   // whose values it holds, in this camera pass
    std::uint64_t materialVersion = 0;
    bool failed = false;    // did not build; the plain variant stands in
};

// Which build of the lit program a draw needs: the features it leaves off are compiled out.
struct LitVariant {
    int shadowMode = 0;   // 0 none, 1 hard, 2 soft
    bool unlit = false;
    bool mainTex = false;   // off: the colour alone, as a white texture would give
    bool reflectionTex = false;
    bool pointLights = false;   // off: no point or spot light reaches the object
    bool vertexColor = false;   // the mesh's per-vertex colour multiplies the material's
    int paint = 0;              // MaterialState::paint: 0 no car paint, 1..8 its layers
    static constexpr int kPaintVariants = 9;
    [[nodiscard]] int index() const {
        const int features = (((shadowMode * 2 + (unlit ? 1 : 0)) * 2 + (mainTex ? 1 : 0)) * 2 + (reflectionTex ? 1 : 0)) * 2 +
                             (pointLights ? 1 : 0);
        return (features * 2 + (vertexColor ? 1 : 0)) * kPaintVariants + paint;
    }
    static constexpr int kCount = 96 * kPaintVariants;
};

// The point and spot lights one object is lit by, strongest first.
struct ObjectLights {
    int count = 0;
    glm::vec4 pos[4], colour[4], spot[4];
};

// The per-camera inputs of the lit program, uploaded to each variant the camera uses.
struct CameraUniforms {
    glm::mat4 viewProj{1.0f};
    glm::vec3 position{0.0f};
    float fogDensity = 0.0f;
};

struct DepthProgram {
    Program program;
    int model = -1, lightViewProj = -1;
};

struct SkyProgram {
    Program program;
    int invViewProj = -1, sunDir = -1, sunColor = -1, zenith = -1, horizon = -1, groundColor = -1;
};

struct UiProgram {
    Program program;
    int screen = -1, color = -1, tex = -1, half = -1, radius = -1, softness = -1, gradient = -1;
    int fill = -1, fillParams = -1;
    long uiPass = -1;       // the UI pass whose screen size it holds
    bool failed = false;    // did not build; the full variant stands in
};

struct BloomBrightProgram {
    Program program;
    int source = -1, texel = -1, threshold = -1;
};

struct BloomBlurProgram {
    Program program;
    int source = -1, direction = -1;
};

struct PostCompositeProgram {
    Program program;
    int scene = -1, bloom = -1, bloomIntensity = -1, exposure = -1, temperature = -1, contrast = -1, saturation = -1, vignette = -1;
};

// What the last frame was drawn with, as far as the GL context allowed what was asked.
struct FrameInUse {
    bool drawn = false;          // false until a frame has been drawn
    int qualityLevel = 0;
    glm::ivec2 screen{0};
    int samples = 0;             // multisampling of the screen's frame: 0 (off), 2, 4 or 8
    int textureLimit = 0;
    bool bloom = false;
    bool colorGrading = false;
};

// One quad of the UI pass: its vertices sit in the pass's batch from `first` on, drawn
// in order once the pass has gathered them all (one upload: a software rasteriser waits
// for its queued drawing before a buffer it reads can be overwritten).
struct UiDraw {
    UiProgram* program = nullptr;
    unsigned texture = 0;
    glm::vec4 colour{1.0f};
    glm::vec2 half{0.0f};
    float radius = 0.0f, softness = 0.0f, gradient = 0.0f;
    int fill = 0;
    glm::vec3 fillParams{0.0f};
    int first = 0;
};

// A piece of text drawn once into a texture and kept while it is shown.
struct TextTexture {
    TextureObject texture;
    glm::ivec2 size{0};
    int lineHeight = 0;
    int lines = 0;
    int top = 0;   // pixels above the first line (fallback glyphs taller than the font)
    long lastUsed = 0;
};

class Backend {
public:
    Backend(Runtime& runtime, TextRasterizer& text);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Result<void> init();
    [[nodiscard]] const std::string& description() const { return description_; }

    void drawFrame(glm::ivec2 drawable);
    void drawSingleCamera(Camera& camera);
    [[nodiscard]] const FrameInUse& inUse() const { return inUse_; }
    [[nodiscard]] Result<Image> readFrame(glm::ivec2 drawable);
    // Uploads of run-time meshes so far: one per change of a mesh that is drawn.
    [[nodiscard]] long runtimeMeshUploads() const { return runtimeMeshUploads_; }

    // ---- shared by the passes (gl_backend.cpp)
    [[nodiscard]] const GpuMesh& meshFor(const MeshRenderer& renderer);
    // The GL texture for a material's texture; fallback when there is none.
    [[nodiscard]] unsigned textureFor(const std::shared_ptr<Texture>& texture, unsigned fallback);
    [[nodiscard]] unsigned spriteTexture(const std::string& sprite, glm::ivec2* size);
    [[nodiscard]] Target* renderTextureTarget(const std::shared_ptr<RenderTexture>& texture);
    void resolve(Target& target);

private:
    // gl_backend.cpp
    Result<void> buildPrograms();
    Result<void> buildLit(LitProgram& lit, LitVariant variant);
    Result<void> buildUi(UiProgram& ui, bool rounded, bool fill);
    void uploadMesh(GpuMesh& gpu, const MeshData& data);
    // gl_runtime_mesh.cpp
    [[nodiscard]] const GpuMesh& runtimeMeshFor(const std::shared_ptr<const RuntimeMesh>& mesh);
    void uploadRuntimeMesh(GpuMesh& gpu, const RuntimeMesh& mesh);
    Result<void> makeTarget(Target& target, glm::ivec2 size, int samples, int depthBits, bool colourTexture);
    // withTexture: the frame is drawn into a texture that post passes can read.
    void prepareScreen(glm::ivec2 screen, glm::ivec2 drawable, int samples, bool withTexture);
    void present(unsigned source, int sourceSamples, glm::ivec2 size, glm::ivec2 drawable);
    void sweepCaches();
    [[nodiscard]] int clampSamples(int wanted) const;

    // gl_scene_pass.cpp
    void gatherLights();
    void drawShadowMap(const Camera* focus);
    void drawCamera(Camera& camera, unsigned framebuffer, glm::ivec2 targetSize);
    void drawSky(const glm::mat4& viewProj);
    [[nodiscard]] LitProgram& useLit(LitVariant variant);
    void setCameraUniforms(LitProgram& p);
    void collectDraws(const Camera& camera, const glm::mat4& viewProj, const glm::mat4& view, std::vector<DrawItem>& out);
    void drawItem(const DrawItem& item, const glm::mat4& view, const glm::vec4& viewport, bool blended);
    void setMaterial(LitProgram& p, const MaterialState* material, unsigned mainTex, unsigned reflection, glm::vec4 viewport);
    // gl_material_state.cpp
    [[nodiscard]] const MaterialState& materialState(const std::shared_ptr<const Material>& material);
    // The state again if its material changed since (before-render work may change it).
    [[nodiscard]] const MaterialState& upToDate(const MaterialState& state);
    [[nodiscard]] ObjectLights objectLights(const DrawItem& item) const;
    void setObjectLights(const LitProgram& p, const ObjectLights& lights);

    // gl_post_pass.cpp
    // Runs the plan's effects over the resolved screen frame into the post target and
    // returns the framebuffer the UI draws into next (the screen's own if they cannot run).
    unsigned runImageEffects(const FramePlan& plan);
    [[nodiscard]] bool postReady(glm::ivec2 screen);

    // gl_ui_pass.cpp
    void drawUi(glm::ivec2 screen);
    // The UI variant with rounded edges and radial/linear fill compiled in or out.
    [[nodiscard]] UiProgram* uiVariant(bool rounded, bool fill);
    // Adds a quad (6 vertices of position, local, uv) drawn with `state` to the pass's batch.
    void queueUiQuad(UiDraw state, const float (&vertices)[6 * 6]);
    // Uploads the batch and draws its quads in order.
    void submitUi();
    void drawImage(const ui::Image& image, const ui::RectLayout& layout);
    void drawText(const ui::Text& text, const ui::RectLayout& layout);
    void drawImmediateLabels(glm::ivec2 screen);
    void drawTextBlock(const std::string& text, const TextStyle& style, int anchor, glm::vec2 rectMin, glm::vec2 rectSize,
                       const glm::mat3& screenFromLocal, float unitsPerPixel, glm::vec4 colour, bool truncate);
    // A plain textured quad (text) in element units, queued with `state`.
    void drawUiQuad(const glm::mat3& screenFromLocal, glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin, glm::vec2 uvMax,
                    const UiDraw& state);
    TextTexture* textTexture(const std::string& text, const TextStyle& style);

    Runtime& runtime_;
    TextRasterizer& text_;
    std::string description_;
    long frame_ = 0;
    int maxSamples_ = 4;

    LitProgram lit_[LitVariant::kCount];
    CameraUniforms camera_;
    long cameraPass_ = 0;
    DepthProgram depth_;
    SkyProgram sky_;
    UiProgram uiVariants_[4];   // [fill * 2 + rounded]
    glm::vec2 uiScreen_{0.0f};
    long uiPass_ = 0;
    std::vector<UiDraw> uiDraws_;
    std::vector<float> uiBatch_;   // the pass's vertices
    VertexArray emptyVao_;
    VertexArray uiVao_;
    Buffer uiVertices_;
    TextureObject white_;
    TextureObject missing_;   // a loud checker for sprites that do not load

    std::map<Primitive, GpuMesh> primitives_;
    std::map<std::string, GpuMesh> models_;
    std::unordered_map<const RuntimeMesh*, GpuRuntimeMesh> runtimeMeshes_;
    GpuMesh noMesh_;   // what a renderer without a mesh draws: nothing
    long runtimeMeshUploads_ = 0;
    std::unordered_map<const render::Texture*, GpuTexture> textures_;
    std::unordered_map<const Material*, MaterialState> materials_;
    unsigned currentProgram_ = 0;   // in use within the camera pass being drawn; 0 unknown
    std::unordered_map<const RenderTexture*, RenderTextureTarget> renderTargets_;
    std::map<std::string, std::shared_ptr<render::Texture>> sprites_;   // null: failed, reported
    std::unordered_map<std::string, TextTexture> texts_;
    std::unordered_map<std::string, int> labelSizes_;   // a label's drawn pixel size, by text, style and box

    Target screen_;                 // offscreen frame when multisampled, scaled or post-processed
    FrameInUse inUse_;
    Target post_;                   // the frame after the image effects; the UI goes on top
    Target bloomA_, bloomB_;        // quarter-size glow, ping-ponged by the blur
    BloomBrightProgram bloomBright_;
    BloomBlurProgram bloomBlur_;
    PostCompositeProgram composite_[4];   // [grading * 2 + bloom]
    bool postBuilt_ = false;
    bool postFailed_ = false;       // the effects' programs did not build: frames go without
    bool screenOffscreen_ = false;
    glm::ivec2 screenSize_{0};

    Framebuffer shadowFbo_;
    TextureObject shadowMap_;
    int shadowMapSize_ = 0;
    glm::mat4 shadowMatrix_{1.0f};   // world -> shadow map texture space
    bool shadowsOn_ = false;
    bool shadowsSoft_ = true;

    FrameLights lights_;
    Environment env_;
    int pixelLights_ = 4;
    RenderSystem* system_ = nullptr;
    std::vector<DrawItem> draws_;
};

}  // namespace bayline::render::gl
