// The garage's frame with its mirror floor against a bare GL program drawing the same scene
// twice, in the same run, window and GL driver: once through the mirror (the reflection
// camera's view and oblique near plane, into a square of the mirror's texture size, no
// shadow map or point lights, as the mirror renders it) and once through the main camera.
// engine / bare is what the engine's mirror and frame cost on top of raw GL. Needs a display:
// run it under xvfb-run -a -s "-screen 0 1280x720x24" showroom_bench
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

#include "bare_gl_frame.hpp"
#include "bare_scene.hpp"
#include "bench_game.hpp"
#include "effects/mirror_reflection.hpp"
#include "game_modules.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "ratio_report.hpp"

namespace {

using namespace bayline;

bench::BenchGame* game = nullptr;

// The scene as the mirror sees it for the main camera: the camera's view reflected in the
// mirror's plane with the near plane laid on it, read as the bare scene of that view.
std::string captureMirrored(Runtime& runtime, const effects::MirrorReflection& mirror, bench::BareScene& out) {
    render::Camera* camera = render::Camera::main(runtime);
    if (!camera) return "the garage has no main camera";
    const glm::vec3 p = mirror.transform().position();
    const glm::vec3 n = glm::normalize(mirror.transform().up());
    const glm::mat4 reflection =
        effects::MirrorReflection::CalculateReflectionMatrix(glm::vec4(n, -glm::dot(n, p) - mirror.m_ClipPlaneOffset));
    const glm::mat4 view = camera->worldToCameraMatrix();
    camera->setWorldToCameraMatrix(view * reflection);
    camera->setProjectionMatrix(camera->calculateObliqueMatrix(mirror.CameraSpacePlane(*camera, p, n, 1.0f)));
    const std::string error = bench::captureBareScene(runtime, {mirror.m_TextureSize, mirror.m_TextureSize}, 0, 0, out);
    camera->resetWorldToCameraMatrix();
    camera->resetProjectionMatrix();
    return error;
}

void BM_GarageMirrorFrame(benchmark::State& state) {
    Runtime& runtime = game->host->runtime();
    auto& settings = runtime.service<render::RenderSystem>()->settings();
    settings.antiAliasing = 4;
    settings.qualityLevel = 2;
    GameObject* floor = runtime.findPath("Room/Floor");
    const auto* mirror = floor ? floor->getComponent<effects::MirrorReflection>() : nullptr;
    if (!mirror) {
        state.SkipWithError("the garage floor has no mirror");
        return;
    }
    auto engineFrame = [] { game->host->fixedFrame(); };
    game->timeBatch(engineFrame);   // the driver compiles its code for new state on first use

    // The bare programs sample no reflection texture: the floor is read without it (and so
    // drawn a little cheaper than the game draws it).
    auto* surface = floor->getComponent<render::MeshRenderer>();
    const auto floorMaterial = surface ? surface->sharedMaterials().front() : nullptr;
    const auto reflection = floorMaterial ? floorMaterial->getTexture("_ReflectionTex") : nullptr;
    if (floorMaterial) floorMaterial->setTexture("_ReflectionTex", nullptr);
    bench::BareScene main, mirrored;
    std::string error = bench::captureBareScene(runtime, bench::kBenchWindow, settings.qualityLevel, settings.pixelLightCount, main);
    if (error.empty()) error = captureMirrored(runtime, *mirror, mirrored);
    if (floorMaterial) floorMaterial->setTexture("_ReflectionTex", reflection);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::BareGlFrame mainPass(main, bench::BareGlFrame::Look::Game, settings.antiAliasing);
    bench::BareGlFrame mirrorPass(mirrored, bench::BareGlFrame::Look::Game, 0);
    auto bareFrame = [&] {
        mirrorPass.draw();
        mainPass.draw();
    };
    game->timeBatch(bareFrame);

    double engine = 0.0, bare = 0.0;
    long frames = 0;
    for (auto _ : state) {
        engine += game->timeBatch(engineFrame);
        bare += game->timeBatch(bareFrame);
        frames += bench::kFramesPerBatch;
    }
    const double usPerFrame = 1e6 / static_cast<double>(std::max(frames, 1L));
    state.counters["engine_us"] = engine * usPerFrame;
    state.counters["bare_us"] = bare * usPerFrame;
    state.counters["draws"] = static_cast<double>(main.draws.size() + mirrored.draws.size());
}

BENCHMARK(BM_GarageMirrorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    log::setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::BenchGame g;
    if (const std::string error = g.open("Bayline bench", bench::kBenchWindow, "Garage"); !error.empty()) {
        std::cerr << "showroom_bench: " << error << "\n";
        return 1;
    }
    for (int i = 0; i < 30; ++i) g.host->fixedFrame();
    game = &g;
    bench::RatioReporter reporter({}, {{"garage frame with the mirror floor / bare GL drawing the scene twice, once mirrored",
                                        "BM_GarageMirrorFrame/min_time:2.000/real_time", "engine_us", "bare_us", 1.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
