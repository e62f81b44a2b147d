// A drawn frame of the level scene against a bare GL program drawing the same meshes with
// one plain shader, in the same run, window and GL driver (llvmpipe under Xvfb here):
//   BM_EngineFrame/AA/Q   the game's frame at anti-aliasing AA and quality level Q:
//                         4/2 as players get it (soft shadows), 0/0 with neither
//   BM_BareGlFrame        clear, one draw call per mesh, nothing else
// Every frame ends in glFinish, so the driver's drawing is inside the time. The ratios
// engine / bare are printed at the end (ratio_report.hpp). Needs a display: run it under
//   xvfb-run -a -s "-screen 0 1280x720x24" render_bench
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game_modules.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "ratio_report.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bayline;

constexpr glm::ivec2 kSize{1280, 720};

struct Game {
    fs::path data;
    std::unique_ptr<app::Window> window;
    std::unique_ptr<app::GameHost> host;
    render::Renderer* renderer = nullptr;
};
Game* game = nullptr;

void BM_EngineFrame(benchmark::State& state) {
    auto& settings = game->host->runtime().service<render::RenderSystem>()->settings();
    const render::RenderSettings saved = settings;
    settings.antiAliasing = static_cast<int>(state.range(0));
    settings.qualityLevel = static_cast<int>(state.range(1));
    // The driver compiles its code for new state on first use: keep that out of the time.
    for (int i = 0; i < 5; ++i) game->host->fixedFrame();
    glFinish();
    for (auto _ : state) {
        game->host->fixedFrame();
        glFinish();
        game->window->swap();
    }
    settings = saved;
}

BENCHMARK(BM_EngineFrame)
    ->ArgNames({"AA", "Q"})
    ->Args({4, 2})
    ->Args({0, 2})
    ->Args({4, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() { vNormal = uNormal * aNormal; gl_Position = uMvp * vec4(aPosition, 1.0); })";
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); })";
const char* kDepthFragment = R"(#version 330 core
void main() {})";
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * (0.4 + 0.6 * max(dot(normalize(vNormal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); })";

GLuint compile(GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

GLuint link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Shadow-map edge in texels per quality level, as the game's renderer sizes it.
int shadowMapSizeFor(int quality) { return quality <= 0 ? 0 : quality == 1 ? 1024 : quality <= 3 ? 2048 : 4096; }

// The same meshes, world matrices and colours as the level scene's renderers. With samples,
// drawn into a multisampled framebuffer resolved into the window; with a shadow size, a
// depth-only pass of every mesh into a shadow map of that size comes first.
void drawBareFrames(benchmark::State& state, int samples, int shadowSize) {
    Runtime& runtime = game->host->runtime();
    render::Camera* camera = render::Camera::main(runtime);
    if (!camera) {
        state.SkipWithError("the level scene has no main camera");
        return;
    }
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::map<std::string, Mesh> meshes;
    struct Draw {
        const Mesh* mesh;
        glm::mat4 model;
        glm::vec4 colour;
    };
    std::vector<Draw> draws;
    for (render::MeshRenderer* r : runtime.findObjectsOfType<render::MeshRenderer>()) {
        Mesh& m = meshes[r->mesh];
        if (!m.vao) {
            // Primitives as the renderer builds them; models (the car) from their files.
            auto loaded = r->primitive() ? Result<render::MeshData>(render::makePrimitive(*r->primitive()))
                                         : render::loadObjFile(runtime.assets().root() / "models" / r->mesh);
            if (!loaded) {
                state.SkipWithError(("model " + r->mesh + ": " + loaded.error()).c_str());
                return;
            }
            const render::MeshData& data = loaded.value();
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::Vertex)), data.vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &m.ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex), reinterpret_cast<void*>(offsetof(render::Vertex, normal)));
            m.count = static_cast<GLsizei>(data.indices.size());
        }
        const Color c = r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
        draws.push_back({&m, r->transform().localToWorld(), {c.r, c.g, c.b, c.a}});
    }
    const GLuint program = link(kVertex, kFragment);
    const GLint mvp = glGetUniformLocation(program, "uMvp"), normal = glGetUniformLocation(program, "uNormal"),
                colour = glGetUniformLocation(program, "uColor");
    const glm::mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();

    GLuint msaaFbo = 0, msaaColour = 0, msaaDepth = 0;
    if (samples) {
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glGenRenderbuffers(1, &msaaColour);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kSize.x, kSize.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, kSize.x, kSize.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    }
    GLuint shadowFbo = 0, shadowMap = 0, depthProgram = 0;
    GLint depthMvp = -1;
    glm::mat4 lightViewProj(1.0f);
    if (shadowSize) {
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        depthProgram = link(kDepthVertex, kDepthFragment);
        depthMvp = glGetUniformLocation(depthProgram, "uMvp");
        // A square of the lot in front of the camera, seen from the sun.
        const glm::vec3 centre = camera->transform().position() + camera->transform().forward() * 18.0f;
        lightViewProj = glm::ortho(-24.0f, 24.0f, -24.0f, 24.0f, 0.1f, 150.0f) *
                        glm::lookAt(centre + glm::vec3(-0.3f, 0.8f, -0.5f) * 70.0f, centre, glm::vec3(0, 1, 0));
    }

    auto drawOnce = [&] {
        if (shadowSize) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glViewport(0, 0, shadowSize, shadowSize);
            glEnable(GL_DEPTH_TEST);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(depthProgram);
            for (const Draw& d : draws) {
                const glm::mat4 m = lightViewProj * d.model;
                glUniformMatrix4fv(depthMvp, 1, GL_FALSE, glm::value_ptr(m));
                glBindVertexArray(d.mesh->vao);
                glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glViewport(0, 0, kSize.x, kSize.y);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        for (const Draw& d : draws) {
            const glm::mat4 m = viewProj * d.model;
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
            glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(n));
            glUniform4fv(colour, 1, glm::value_ptr(d.colour));
            glBindVertexArray(d.mesh->vao);
            glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
        }
        if (samples) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, kSize.x, kSize.y, 0, 0, kSize.x, kSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glFinish();
        game->window->swap();
    };
    for (int i = 0; i < 3; ++i) drawOnce();
    for (auto _ : state) drawOnce();
    state.counters["draws"] = static_cast<double>(draws.size());
    for (auto& [name, m] : meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteProgram(program);
    glDeleteProgram(depthProgram);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteRenderbuffers(1, &msaaColour);
    glDeleteRenderbuffers(1, &msaaDepth);
}

// Clear, one draw call per mesh, nothing else.
void BM_BareGlFrame(benchmark::State& state) { drawBareFrames(state, 0, 0); }
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain program with the passes the same settings make any renderer draw: at AA > 1 a
// multisampled frame resolved into the window, at Q > 0 a depth-only shadow map of every
// mesh at that quality's size. Divide BM_EngineFrame/AA/Q by the same AA/Q here to see what
// the renderer costs beyond the work its settings ask for.
void BM_BareGlFramePasses(benchmark::State& state) {
    drawBareFrames(state, state.range(0) > 1 ? static_cast<int>(state.range(0)) : 0, shadowMapSizeFor(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_BareGlFramePasses)
    ->ArgNames({"AA", "Q"})
    ->Args({4, 2})
    ->Args({0, 2})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    log::setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Game g;
    std::string pattern = (fs::temp_directory_path() / "bayline-render-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    g.data = pattern;
    auto window = app::Window::open({"Bayline bench", kSize, false});
    if (!window) {
        std::cerr << "render_bench: " << window.error() << "\n";
        return 1;
    }
    g.window = std::move(window).value();
    g.window->setVSync(0);
    app::Options options;
    options.dataDir = g.data;
    options.width = kSize.x;
    options.height = kSize.y;
    g.host = std::make_unique<app::GameHost>(options, gameModules());
    Runtime& runtime = g.host->runtime();
    g.renderer = runtime.service<render::Renderer>();
    if (!g.renderer) g.renderer = &runtime.addService(std::make_unique<render::Renderer>(runtime));
    if (auto r = g.renderer->attachContext(); !r) {
        std::cerr << "render_bench: " << r.error() << "\n";
        return 1;
    }
    g.renderer->setDrawableSize(g.window->drawableSize());
    runtime.service<render::RenderSystem>()->setResolution(kSize.x, kSize.y, false);
    if (auto r = g.host->start("1"); !r) {
        std::cerr << "render_bench: " << r.error() << "\n";
        return 1;
    }
    game = &g;
    // The frame players get (4x anti-aliasing, soft shadows) and the plainest one.
    bench::RatioReporter reporter(
        {{"drawn frame as played (4x AA, quality 2) / bare GL program", "BM_EngineFrame/AA:4/Q:2/real_time", "BM_BareGlFrame/real_time", 1.5},
         {"drawn frame, no AA, quality 0 / bare GL program", "BM_EngineFrame/AA:0/Q:0/real_time", "BM_BareGlFrame/real_time", 1.5},
         // The same frames against the bare program drawing the passes their settings ask for.
         {"drawn frame as played / bare GL program with the same MSAA and shadow pass", "BM_EngineFrame/AA:4/Q:2/real_time",
          "BM_BareGlFramePasses/AA:4/Q:2/real_time", 1.5},
         {"drawn frame, no AA, quality 2 / bare GL program with the same shadow pass", "BM_EngineFrame/AA:0/Q:2/real_time",
          "BM_BareGlFramePasses/AA:0/Q:2/real_time", 1.5},
         {"drawn frame, 4x AA, quality 0 / bare GL program with the same MSAA", "BM_EngineFrame/AA:4/Q:0/real_time",
          "BM_BareGlFramePasses/AA:4/Q:0/real_time", 1.5}},
        {});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g.renderer->detachContext();
    g.host.reset();
    g.window.reset();
    std::error_code ec;
    fs::remove_all(g.data, ec);
    return 0;
}
