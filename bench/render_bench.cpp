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

// The same meshes, world matrices and colours as the level scene's renderers.
void BM_BareGlFrame(benchmark::State& state) {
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
        if (!r->primitive()) continue;
        Mesh& m = meshes[r->mesh];
        if (!m.vao) {
            const render::MeshData data = render::makePrimitive(*r->primitive());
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
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    const GLint mvp = glGetUniformLocation(program, "uMvp"), normal = glGetUniformLocation(program, "uNormal"),
                colour = glGetUniformLocation(program, "uColor");
    const glm::mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();

    auto drawOnce = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
}
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
         {"drawn frame, no AA, quality 0 / bare GL program", "BM_EngineFrame/AA:0/Q:0/real_time", "BM_BareGlFrame/real_time", 1.5}},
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
