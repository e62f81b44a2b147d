/*
 * Draws whole frames with OpenGL and owns the GPU objects that takes. init needs a current context
 * and has to succeed before anything is drawn; after that drawFrame runs once per frame: the
 * shadow map, the cameras with a texture target, the screen's cameras, image effects, the UI, then
 * the copy to the window. Along the way, meshes, textures and render targets are looked up in
 * caches that fill on first use, and sweepCaches drops entries whose source object is gone. The
 * framebuffer binding is shared state: makeTarget, resolve and present leave framebuffer 0 bound,
 * so drawing code binds its own target afterwards.
 */
#include "platform/render/gl_api.hpp"

#include "platform/render/gl_backend.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_shaders.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/text_raster.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render::gl {

namespace {

constexpr int kTextKeepFrames = 120;   // a text texture unused this long is dropped

// Gives -1 for a uniform the linked program does not use. The glUniform calls ignore -1, so each
// shader variant can ask for the full list of names, including those its defines compile out.
int location(const Program& p, const char* name) { return glGetUniformLocation(p.get(), name); }

// glGetString returns null on an error, and a std::string must not be built from null.
std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

// Expects size * size * 4 bytes. No mip levels are made, so the filter has to be a plain one such
// as GL_NEAREST; a mipmap filter would leave the texture incomplete.
TextureObject solidTexture(const std::vector<std::uint8_t>& rgba, int size, GLint filter) {
    TextureObject t = makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// Length of the full mip chain down to 1x1, found by halving the longer side: 300x20 goes 300,
// 150, 75, 37, 18, 9, 4, 2, 1, which is 9 levels.
int mipLevels(int w, int h) {
    int levels = 1;
    for (int s = std::max(w, h); s > 1; s /= 2) ++levels;
    return levels;
}

}  // namespace

// A map size of 0 makes drawFrame skip shadows altogether. Levels below 0 count as 0, and those
// above 3 share the last row.
ShadowQuality shadowQualityFor(int qualityLevel) {
    if (qualityLevel <= 0) return {0, 0.0f, false};
    if (qualityLevel == 1) return {1024, 30.0f, false};
    if (qualityLevel == 2) return {2048, 40.0f, true};
    if (qualityLevel == 3) return {2048, 60.0f, true};
    return {4096, 80.0f, true};
}

// The body does no GL work; that waits for init, where failure can be reported.
Backend::Backend(Runtime& runtime, TextRasterizer& text) : runtime_(runtime), text_(text) {}

Backend::~Backend() = default;

Result<void> Backend::init() {
    description_ = fmt::format("{}, OpenGL {}{}", glString(GL_RENDERER), glString(GL_VERSION), isEs() ? " (ES)" : "");
    // A failed query leaves the variable as it was, so 4 is assumed then. clampSamples relies on
    // the limit being at least 1.
    GLint samples = 4;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = std::max(1, static_cast<int>(samples));
    if (auto r = buildPrograms(); !r) return r;

    // A core profile context refuses to draw with no vertex array bound, even when the shader
    // reads no attributes.
    emptyVao_ = makeVertexArray();
    uiVao_ = makeVertexArray();
    uiVertices_ = makeBuffer();
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.get());
    // Room for six vertices of six floats, 144 bytes; only the storage is made here, the contents
    // come later.
    glBufferData(GL_ARRAY_BUFFER, 6 * 6 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    // Attributes 0, 1 and 2 are two floats each, at byte offsets 0, 8 and 16 of a 24-byte vertex.
    // glVertexAttribPointer records the buffer bound at that moment, so uiVertices_ must already
    // be bound.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(a * 2 * sizeof(float)));
    }
    glBindVertexArray(0);

    // Sampling it gives 1 in each channel, so multiplying by it leaves a colour unchanged.
    white_ = solidTexture({255, 255, 255, 255}, 1, GL_NEAREST);
    std::vector<std::uint8_t> checker;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Halving the coordinates makes squares two pixels wide: (0,0) is pink, (2,0) is dark,
            // (2,2) is pink again.
            const bool pink = ((x / 2) + (y / 2)) % 2 == 0;
            checker.insert(checker.end(), {static_cast<std::uint8_t>(pink ? 255 : 30), 0,
                                           static_cast<std::uint8_t>(pink ? 200 : 30), 255});
        }
    missing_ = solidTexture(checker, 8, GL_NEAREST);
    // GL keeps an error flag until it is read, so this one check covers the calls above it.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) return Error{fmt::format("GL error 0x{:x} while setting up the renderer", error)};
    return {};
}

// Compiles one variant from the shared lit sources by putting its defines in front of both stages.
// A failure is recorded in lit.failed as well as returned. On success the program is left in use.
Result<void> Backend::buildLit(LitProgram& lit, LitVariant variant) {
    // paint is 0 for no car paint, otherwise one more than a set of three layer bits. With paint
    // 6, layers is 5, so FLAKES is 1, DECALS is 0 and REF is 1.
    const int layers = variant.paint > 0 ? variant.paint - 1 : 0;
    const std::string defines =
        fmt::format("#define SHADOW_MODE {}\n#define UNLIT {}\n#define MAIN_TEX {}\n#define REFLECTION_TEX {}\n#define POINT_LIGHTS {}\n"
                    "#define VERTEX_COLOR {}\n#define CAR_PAINT {}\n#define FLAKES {}\n#define DECALS {}\n#define REF {}\n",
                    variant.shadowMode, variant.unlit ? 1 : 0, variant.mainTex ? 1 : 0, variant.reflectionTex ? 1 : 0, variant.pointLights ? 1 : 0,
                    variant.vertexColor ? 1 : 0, variant.paint > 0 ? 1 : 0, layers & 1, (layers >> 1) & 1, (layers >> 2) & 1);
    std::string fragment = shaders::kLitFragment;
    const std::string_view slot = "CAR_PAINT_FUNCTIONS";
    // The marker has to go in every variant, since it is no GLSL: without car paint it is replaced
    // by nothing. Only its first occurrence is replaced.
    if (const auto at = fragment.find(slot); at != std::string::npos)
        fragment.replace(at, slot.size(), variant.paint > 0 ? shaders::kCarPaintFunctions : "");
    auto program = buildProgram("lit", defines + shaders::kLitVertex, defines + fragment);
    if (!program) {
        lit.failed = true;
        return Error{program.error()};
    }
    lit.program = std::move(program).value();
    const Program& p = lit.program;
    lit.model = location(p, "uModel");
    lit.normalMatrix = location(p, "uNormalMatrix");
    lit.viewProj = location(p, "uViewProj");
    lit.shadowMatrix = location(p, "uShadowMatrix");
    lit.texST = location(p, "uTexST");
    lit.worldUv = location(p, "uWorldUv");
    lit.color = location(p, "uColor");
    lit.mainTex = location(p, "uMainTex");
    lit.emission = location(p, "uEmission");
    lit.gloss = location(p, "uGloss");
    lit.specPower = location(p, "uSpecPower");
    lit.metallic = location(p, "uMetallic");
    lit.reflect = location(p, "uReflect");
    lit.alpha = location(p, "uAlpha");
    lit.reflectionTex = location(p, "uReflectionTex");
    lit.viewport = location(p, "uViewport");
    lit.cameraPos = location(p, "uCameraPos");
    lit.sunDir = location(p, "uSunDir");
    lit.sunColor = location(p, "uSunColor");
    lit.skyAmbient = location(p, "uSkyAmbient");
    lit.groundAmbient = location(p, "uGroundAmbient");
    lit.fogDensity = location(p, "uFogDensity");
    lit.shadowMap = location(p, "uShadowMap");
    lit.shadowTexel = location(p, "uShadowTexel");
    lit.pointCount = location(p, "uPointCount");
    lit.pointPos = location(p, "uPointPos");
    lit.pointColor = location(p, "uPointColor");
    lit.pointSpot = location(p, "uPointSpot");
    lit.zenith = location(p, "uZenith");
    lit.horizon = location(p, "uHorizon");
    lit.groundColor = location(p, "uGroundColor");
    lit.paintA = location(p, "uPaintA");
    lit.paintB = location(p, "uPaintB");
    lit.paintC = location(p, "uPaintC");
    lit.paintD = location(p, "uPaintD");
    lit.secondaryPaint = location(p, "uSecondaryPaint");
    lit.flakesColor = location(p, "uFlakesColor");
    lit.reflectionColor = location(p, "uReflectionColor");
    lit.decalColor = location(p, "uDecalColor");
    // glUniform1i writes to the program in use, hence the bind first. A program remembers its
    // sampler units, so setting them once is enough, but draws must then bind the main texture to
    // unit 0, the shadow map to 1 and the reflection to 2.
    glUseProgram(p.get());
    glUniform1i(lit.mainTex, 0);
    glUniform1i(lit.shadowMap, 1);
    glUniform1i(lit.reflectionTex, 2);
    return {};
}

Result<void> Backend::buildPrograms() {
    // The plain variant is built now, so a shader that does not compile fails the set-up;
    // the others are built on first use.
    if (auto r = buildLit(lit_[LitVariant{}.index()], LitVariant{}); !r) return r;

    // The depth and sky programs have no variants, so they are built here once and for all.
    auto depth = buildProgram("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    if (!depth) return Error{depth.error()};
    depth_.program = std::move(depth).value();
    depth_.model = location(depth_.program, "uModel");
    depth_.lightViewProj = location(depth_.program, "uLightViewProj");

    auto sky = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!sky) return Error{sky.error()};
    sky_.program = std::move(sky).value();
    sky_.invViewProj = location(sky_.program, "uInvViewProj");
    sky_.sunDir = location(sky_.program, "uSunDir");
    sky_.sunColor = location(sky_.program, "uSunColor");
    sky_.zenith = location(sky_.program, "uZenith");
    sky_.horizon = location(sky_.program, "uHorizon");
    sky_.groundColor = location(sky_.program, "uGroundColor");

    // The UI variant with every feature is built now, so a shader that does not compile
    // fails the set-up; the others are built on first use.
    if (auto r = buildUi(uiVariants_[3], true, true); !r) return r;
    // buildLit and buildUi each leave their program in use; this undoes that.
    glUseProgram(0);
    return {};
}

// Only the fragment stage gets the defines; the vertex shader is the same for all variants. The
// two flags must match the slot passed in: slot 3 is the one with both on.
Result<void> Backend::buildUi(UiProgram& ui, bool rounded, bool fill) {
    const std::string defines = fmt::format("#define ROUNDED {}\n#define FILL {}\n", rounded ? 1 : 0, fill ? 1 : 0);
    auto program = buildProgram("ui", shaders::kUiVertex, defines + shaders::kUiFragment);
    if (!program) {
        ui.failed = true;
        return Error{program.error()};
    }
    ui.program = std::move(program).value();
    ui.screen = location(ui.program, "uScreen");
    ui.color = location(ui.program, "uColor");
    ui.tex = location(ui.program, "uTex");
    ui.half = location(ui.program, "uHalf");
    ui.radius = location(ui.program, "uRadius");
    ui.softness = location(ui.program, "uSoftness");
    ui.gradient = location(ui.program, "uGradient");
    ui.fill = location(ui.program, "uFill");
    ui.fillParams = location(ui.program, "uFillParams");
    glUseProgram(ui.program.get());
    glUniform1i(ui.tex, 0);
    return {};
}

// ---------------------------------------------------------------- meshes

void Backend::uploadMesh(GpuMesh& gpu, const MeshData& data) {
    // The vertex array remembers the attribute layout and the index buffer binding, so it is bound
    // before both buffers and released last. Unbinding the index buffer earlier would detach it
    // from the mesh.
    gpu.vao = makeVertexArray();
    gpu.vertices = makeBuffer();
    gpu.indices = makeBuffer();
    gpu.indexCount = static_cast<int>(data.indices.size());
    gpu.bounds = data.bounds();
    glBindVertexArray(gpu.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 2 are position, normal and uv, interleaved in Vertex; the vertex shaders
    // have to use the same numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

// Picks the mesh by precedence: a runtime mesh, then no mesh for an empty name, then a built-in
// primitive, and last a model file. Primitives and models are uploaded the first time they are
// asked for.
const GpuMesh& Backend::meshFor(const MeshRenderer& renderer) {
    if (renderer.runtimeMesh()) return runtimeMeshFor(renderer.runtimeMesh());
    if (renderer.mesh.empty()) return noMesh_;
    const auto primitive = renderer.primitive();
    if (primitive) {
        // try_emplace adds an empty entry only when the key is new, so inserted tells whether the
        // upload still has to happen.
        auto [it, inserted] = primitives_.try_emplace(*primitive);
        if (inserted) uploadMesh(it->second, makePrimitive(*primitive));
        return it->second;
    }
    auto [it, inserted] = models_.try_emplace(renderer.mesh);
    if (inserted) {
        // Model names come from scene files: one that climbs out of the models folder is refused.
        const bool plainName = !renderer.mesh.empty() && renderer.mesh.find("..") == std::string::npos &&
                               renderer.mesh.front() != '/' && renderer.mesh.find('\\') == std::string::npos;
        // Any ".." rules a name out, so "a..b.obj" is refused as well as "../b.obj", while
        // "cars/b.obj" is looked up below the models folder.
        auto data = plainName ? loadObjFile(runtime_.assets().root() / "models" / renderer.mesh)
                              : Result<MeshData>(Error{"not a model name inside the models folder"});
        if (!data) {
            // A box stands in, so the object still shows where it is.
            log::error("render", "model {}: {}; drawing a box instead", renderer.mesh, data.error());
            // The box is stored under the model's name, so the file is not tried again and the
            // error is logged once, not every frame.
            uploadMesh(it->second, makePrimitive(Primitive::Box));
        } else {
            uploadMesh(it->second, data.value());
        }
    }
    return it->second;
}

// ---------------------------------------------------------------- textures

unsigned Backend::textureFor(const std::shared_ptr<Texture>& texture, unsigned fallback) {
    // Returns the GL texture name, uploading the image if the cached copy is absent or out of
    // date. The fallback answers for a null texture, a render target that cannot be made, an image
    // without pixels and other kinds of texture.
    if (!texture) return fallback;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture)) {
        Target* t = renderTextureTarget(rt);
        return t ? t->colour.get() : fallback;
    }
    auto image = std::dynamic_pointer_cast<Texture2D>(texture);
    if (!image || image->width() <= 0 || image->height() <= 0) return fallback;
    // The key is a bare address, which a new image can get after an old one is freed. The weak
    // pointer in the entry tells the two apart.
    GpuTexture& gpu = textures_[image.get()];
    const int limit = system_ ? std::max(0, system_->settings().masterTextureLimit) : 0;
    const int levels = mipLevels(image->width(), image->height());
    // At least the smallest level stays. A 256x64 image has 9 levels: a limit of 2 starts at the
    // 64x16 level, and a limit of 20 is cut to 8, the 1x1 level.
    const int baseLevel = std::min(limit, levels - 1);
    const bool stale = gpu.source.lock() != image;
    if (stale || gpu.version != image->version()) {
        gpu.texture = makeTexture();
        gpu.source = image;
        gpu.version = image->version();
        // No real level is -1, so the block further down sets the base level on the new texture.
        gpu.baseLevel = -1;
        // Images are stored top row first; texture coordinate 0 is the bottom row.
        const std::size_t row = static_cast<std::size_t>(image->width()) * 4;
        // The copy expects four bytes per pixel and tightly packed rows. In an image of 4 rows,
        // row 0 here comes from row 3 of the source.
        std::vector<std::uint8_t> flipped(image->pixels().size());
        for (int y = 0; y < image->height(); ++y)
            std::memcpy(flipped.data() + y * row, image->pixels().data() + (image->height() - 1 - y) * row, row);
        glBindTexture(GL_TEXTURE_2D, gpu.texture.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        // Mipmaps are generated from the base level. The texture is new, so that is still 0 and
        // the chain starts from the full image; the limit is applied only afterwards.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    if (gpu.baseLevel != baseLevel) {
        // The texture limit drops the largest mip levels, as a phone short of memory would.
        glBindTexture(GL_TEXTURE_2D, gpu.texture.get());
        // All levels remain in the texture and sampling just starts lower down, so a changed limit
        // takes effect without another upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);
        gpu.baseLevel = baseLevel;
    }
    return gpu.texture.get();
}

// Looks a sprite up by name and, if asked, reports its full pixel size, which the texture limit
// does not reduce.
unsigned Backend::spriteTexture(const std::string& sprite, glm::ivec2* size) {
    auto it = sprites_.find(sprite);
    if (it == sprites_.end()) {
        auto loaded = runtime_.assets().load<Texture2D>(sprite);
        if (!loaded) log::error("render", "sprite \"{}\": {}; drawing a checker instead", sprite, loaded.error());
        // A failed load is stored as null, so it is logged once and later calls go straight to the
        // checker.
        it = sprites_.emplace(sprite, loaded ? std::static_pointer_cast<Texture>(loaded.value()) : nullptr).first;
    }
    if (!it->second) {
        // The size of the checker texture made in init.
        if (size) *size = {8, 8};
        return missing_.get();
    }
    if (size) *size = {it->second->width(), it->second->height()};
    return textureFor(it->second, missing_.get());
}

// ---------------------------------------------------------------- render targets

int Backend::clampSamples(int wanted) const {
    // Gives the largest power of two within both the wish and the driver's limit, or 0 for no
    // multisampling: 6 with a limit of 8 gives 4, and 8 with a limit of 1 gives 0.
    if (wanted <= 1) return 0;
    int s = 1;
    while (s * 2 <= std::min(wanted, maxSamples_)) s *= 2;
    return s > 1 ? s : 0;
}

// Builds a framebuffer that can be read or sampled and, for more than one sample, a second
// multisampled one to draw into, which resolve copies to the first. On failure t is left partly
// filled, so the caller has to discard or rebuild it.
Result<void> Backend::makeTarget(Target& t, glm::ivec2 size, int samples, int depthBits, bool colourTexture) {
    t = Target{};
    t.size = glm::max(size, glm::ivec2(1));
    t.samples = samples;
    t.depthBits = depthBits;
    t.colourTexture = colourTexture;
    const GLenum depthFormat = depthBits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    t.fbo = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.get());
    // A texture is needed only when a shader will sample the result; for plain copying a
    // renderbuffer does.
    if (colourTexture) {
        t.colour = makeTexture();
        glBindTexture(GL_TEXTURE_2D, t.colour.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.size.x, t.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.get(), 0);
    } else {
        t.colourBuffer = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.colourBuffer.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, t.size.x, t.size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colourBuffer.get());
    }
    // Depth belongs to the framebuffer that is drawn into. With multisampling that is the second
    // one below, and resolve copies colour only, so no depth is needed here.
    if (depthBits > 0 && samples <= 1) {
        t.depth = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, t.size.x, t.size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 1) {
        t.msaaFbo = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo.get());
        t.msaaColour = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColour.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, t.size.x, t.size.y);
        // The driver may give more samples than asked for. The real count goes into drawnSamples,
        // while samples keeps the request, because callers compare that with the wanted count to
        // decide on a rebuild.
        GLint given = samples;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
        t.drawnSamples = static_cast<int>(given);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColour.get());
        if (depthBits > 0) {
            t.msaaDepth = makeRenderbuffer();
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth.get());
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, t.size.x, t.size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth.get());
        }
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Error{fmt::format("a {}x{} framebuffer with {} samples is incomplete (0x{:x})", t.size.x, t.size.y, samples, status)};
    return {};
}

// Averages the multisampled colour into the single-sample framebuffer; until this runs, the
// texture does not hold what was drawn. A multisample resolve needs both rectangles to be the same
// size, which they are here.
void Backend::resolve(Target& t) {
    if (t.samples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo.get());
    glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Target* Backend::renderTextureTarget(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    RenderTextureTarget& entry = renderTargets_[texture.get()];
    const RenderTextureSettings& s = texture->settings();
    const int samples = clampSamples(s.antiAliasing);
    // Rebuilds when the address now belongs to another texture, or when the size or sample count
    // has changed.
    if (entry.source.lock() != texture || entry.target.size != glm::ivec2(s.width, s.height) || entry.target.samples != samples) {
        entry.source = texture;
        if (auto r = makeTarget(entry.target, {s.width, s.height}, samples, s.depthBits, true); !r) {
            log::error("render", "render texture \"{}\": {}", texture->name, r.error());
            // A broken entry is not kept, so the next call tries again.
            renderTargets_.erase(texture.get());
            return nullptr;
        }
    }
    return &entry.target;
}

// Decides whether the frame can go straight to the window or needs a target of its own. It must
// run before the screen framebuffer is chosen and bound, since it may replace screen_ and unbind
// it.
void Backend::prepareScreen(glm::ivec2 screen, glm::ivec2 drawable, int samples, bool withTexture) {
    screenSize_ = screen;
    // The window cannot be sampled by effects, and a 1280x720 screen in a 1920x1080 window has to
    // be scaled at the end; both need an offscreen target.
    screenOffscreen_ = samples > 1 || screen != drawable || withTexture;
    if (!screenOffscreen_) {
        // Dropping the target frees it while the window is drawn to directly.
        screen_ = Target{};
        return;
    }
    if (screen_.size != screen || screen_.samples != samples || screen_.colourTexture != withTexture || !screen_.fbo) {
        if (auto r = makeTarget(screen_, screen, samples, 24, withTexture); !r) {
            log::error("render", "{}; drawing without anti-aliasing", r.error());
            // Tries once more without multisampling before giving up on an offscreen target.
            if (samples > 1 && makeTarget(screen_, screen, 0, 24, withTexture)) return;
            screenOffscreen_ = false;
            screen_ = Target{};
        }
    }
}

// Copies the finished picture to the window, scaling if the sizes differ; when the frame was drawn
// there directly there is nothing to do. A multisampled source has to be screen_'s, because that
// is the target resolved here.
void Backend::present(unsigned source, int sourceSamples, glm::ivec2 s, glm::ivec2 drawable) {
    if (!screenOffscreen_) return;
    // A blit cannot resolve and scale at once, so differing sizes also need the separate resolve.
    // At equal sizes on desktop GL the blit below resolves by itself.
    if (sourceSamples > 1 && (isEs() || s != drawable)) {
        // GL ES resolves multisampled pixels only into a framebuffer of the same format.
        resolve(screen_);
        source = screen_.fbo.get();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, s == drawable ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Primitives, models and sprites are not swept: they are keyed by kind or name and stay loaded.
void Backend::sweepCaches() {
    std::erase_if(materials_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(runtimeMeshes_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(renderTargets_, [](const auto& e) { return e.second.source.expired(); });
    // With a sweep every 120 frames, a text last used on frame 119 goes at frame 240, and one last
    // used on frame 120 stays until 360.
    std::erase_if(texts_, [this](const auto& e) { return frame_ - e.second.lastUsed > kTextKeepFrames; });
}

// ---------------------------------------------------------------- the frame

void Backend::drawFrame(glm::ivec2 drawable) {
    ++frame_;
    system_ = runtime_.service<RenderSystem>();
    // Without a render system the default settings apply, the screen is as large as the window and
    // no camera is drawn.
    const FramePlan plan = system_ ? system_->plan(runtime_) : FramePlan{RenderSettings{}, drawable};
    const RenderSettings& settings = plan.settings;
    const glm::ivec2 screen = plan.screen;
    pixelLights_ = std::clamp(settings.pixelLightCount, 0, 4);

    std::vector<Camera*> cameras;
    if (system_) cameras = system_->cameras(runtime_);
    gatherLights();
    const ShadowQuality quality = shadowQualityFor(settings.qualityLevel);
    Camera* focus = Camera::main(runtime_);
    for (Camera* c : cameras)
        if (!focus && !c->targetTexture) focus = c;
    // Shadows need a sun that casts them, a quality level with a map, and a camera to fit the map
    // around: the main one, else the first that draws to the screen.
    shadowsOn_ = lights_.hasSun && lights_.shadows != LightShadows::None && quality.mapSize > 0 && focus;
    shadowsSoft_ = quality.soft && lights_.shadows == LightShadows::Soft;
    if (shadowsOn_) {
        // A map of another size cannot be reused, so the old one is released before the shadow
        // pass.
        if (shadowMapSize_ != quality.mapSize) {
            shadowMap_ = TextureObject{};
            shadowMapSize_ = quality.mapSize;
        }
        drawShadowMap(focus);
    }

    for (Camera* c : cameras)
        if (c->targetTexture)
            if (Target* t = renderTextureTarget(c->targetTexture)) {
                // Texture cameras come before the screen's, so a mirror or monitor shows this
                // frame's picture. Each is resolved at once, so the next camera can already sample
                // it.
                drawCamera(*c, t->drawFramebuffer(), t->size);
                resolve(*t);
            }

    const bool effects = (plan.bloom || plan.colorGrading) && postReady(screen);
    prepareScreen(screen, drawable, clampSamples(settings.antiAliasing), effects);
    const GLuint screenFbo = screenOffscreen_ ? screen_.drawFramebuffer() : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glViewport(0, 0, screen.x, screen.y);
    // glClear obeys the scissor box and the depth mask, so leftovers from earlier drawing would
    // keep parts of the screen from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras)
        if (!c->targetTexture) drawCamera(*c, screenFbo, screen);

    // The effects read the screen as a texture. If prepareScreen had to fall back to the window
    // there is none, and they are skipped this frame.
    const bool postDrawn = effects && screen_.colourTexture;
    const GLuint uiFbo = postDrawn ? runImageEffects(plan) : screenFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, uiFbo);
    // Drawn after the effects, so bloom and colour grading leave the UI alone.
    drawUi(screen);
    if (postDrawn) present(post_.fbo.get(), 0, post_.size, drawable);
    else present(screen_.drawFramebuffer(), screen_.samples, screen_.size, drawable);
    // Records what was really used, not what was asked for: the driver's sample count, and effects
    // only if they ran.
    inUse_ = FrameInUse{true,
                        settings.qualityLevel,
                        screen,
                        screenOffscreen_ && screen_.samples > 1 ? screen_.drawnSamples : 0,
                        std::max(0, settings.masterTextureLimit),
                        postDrawn && plan.bloom,
                        postDrawn && plan.colorGrading};
    if (frame_ % 120 == 0) sweepCaches();
}

// Draws one camera outside the frame loop, with the lights, shadows and screen target left by the
// last drawFrame. It neither clears the whole screen nor presents.
void Backend::drawSingleCamera(Camera& camera) {
    if (camera.targetTexture) {
        if (Target* t = renderTextureTarget(camera.targetTexture)) {
            drawCamera(camera, t->drawFramebuffer(), t->size);
            resolve(*t);
        }
        return;
    }
    const GLuint fbo = screenOffscreen_ ? screen_.drawFramebuffer() : 0;
    // screenSize_ is set by prepareScreen; before the first frame the camera's own target size
    // stands in.
    drawCamera(camera, fbo, screenSize_.x > 0 ? screenSize_ : glm::ivec2(camera.targetSize()));
}

// Reads the window's own framebuffer, so call it after drawFrame and before the buffers are
// swapped, after which the contents are undefined.
Result<Image> Backend::readFrame(glm::ivec2 drawable) {
    Image image{drawable.x, drawable.y, std::vector<std::uint8_t>(static_cast<std::size_t>(drawable.x) * drawable.y * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) return Error{fmt::format("reading the frame failed (GL error 0x{:x})", e)};
    // GL hands rows bottom first; pictures go top first. The window has no meaningful alpha.
    const std::size_t row = static_cast<std::size_t>(drawable.x) * 4;
    std::vector<std::uint8_t> line(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays put.
    for (int y = 0; y < drawable.y / 2; ++y) {
        std::uint8_t* a = image.rgba.data() + y * row;
        std::uint8_t* b = image.rgba.data() + (drawable.y - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace bayline::render::gl
