// A drawn frame of the level scene against bare GL programs drawing the same meshes, in
// the same run, window and GL driver (llvmpipe under Xvfb here). BM_DrawnFrame/AA/Q sets
// anti-aliasing AA and quality level Q (4/2 as players get it, with soft shadows; 0/0 with
// neither) and draws, in turn, batches of
//   engine     the game's frame: the whole frame loop, its renderer and the UI on top
//   bare_game  a bare GL program with the game's look: the game's GLSL text, the same
//              shadow pass and filter, the sky, the same MSAA resolve (bare_gl_frame.hpp)
//   bare_flat  the same bare program with one flat shader and no sky
// so a busy machine slows the three alike. engine / bare_game is what the engine costs
// on top of raw GL (scene walk, state changes, uniform uploads, the UI pass, per-draw
// work); engine / bare_flat also holds the cost of the look, for information. Every frame
// ends in glFinish, so the driver's drawing is inside the time. Needs a display: run it
// under xvfb-run -a -s "-screen 0 1280x720x24" render_bench
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "bare_gl_frame.hpp"
#include "bench_game.hpp"
#include "bare_post_passes.hpp"
#include "bare_scene.hpp"
#include "game_modules.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/image_effects.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "ratio_report.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bayline;

constexpr glm::ivec2 kSize{1280, 720};
constexpr int kFramesPerBatch = 3;

bench::BenchGame* game = nullptr;

template <typename DrawOne>
double timeBatch(DrawOne&& drawOne) {
    return game->timeBatch(std::forward<DrawOne>(drawOne), kFramesPerBatch);
}

// The window's back buffer, rows top to bottom.
render::Image readBackBuffer() {
    render::Image image{kSize.x, kSize.y, std::vector<std::uint8_t>(static_cast<std::size_t>(kSize.x) * kSize.y * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize.x, kSize.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const std::size_t row = static_cast<std::size_t>(kSize.x) * 4;
    for (int y = 0; y < kSize.y / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row, image.rgba.begin() + (kSize.y - 1 - y) * row);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Per cent of pixels where the two frames differ by more than rounding in some channel.
double differingPixels(const render::Image& a, const render::Image& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 2) {
                ++differ;
                break;
            }
    return 100.0 * static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
}

// Draws one frame each way and compares them: the two sides must draw the same picture,
// but for the game's UI on top. BAYLINE_RENDER_BENCH_SHOTS=DIR keeps the frames as PNGs.
double compareFrames(const std::function<void()>& engineFrame, const std::function<void()>& bareFrame, const std::string& setting) {
    engineFrame();
    glFinish();
    const render::Image engine = readBackBuffer();
    game->window->swap();
    bareFrame();
    glFinish();
    const render::Image bareImage = readBackBuffer();
    game->window->swap();
    if (const char* dir = std::getenv("BAYLINE_RENDER_BENCH_SHOTS")) {
        (void)render::writePng(fs::path(dir) / ("engine-" + setting + ".png"), engine);
        (void)render::writePng(fs::path(dir) / ("bare-" + setting + ".png"), bareImage);
    }
    return differingPixels(engine, bareImage);
}

void BM_DrawnFrame(benchmark::State& state) {
    auto& settings = game->host->runtime().service<render::RenderSystem>()->settings();
    const render::RenderSettings saved = settings;
    settings.antiAliasing = static_cast<int>(state.range(0));
    settings.qualityLevel = static_cast<int>(state.range(1));
    auto engineFrame = [] { game->host->fixedFrame(); };
    // The driver compiles its code for new state on first use: keep that out of the time.
    timeBatch(engineFrame);

    bench::BareScene scene;
    if (const std::string error = bench::captureBareScene(game->host->runtime(), kSize, settings.qualityLevel, settings.pixelLightCount, scene);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        settings = saved;
        return;
    }
    const int samples = settings.antiAliasing > 1 ? settings.antiAliasing : 0;
    bench::BareGlFrame bareGame(scene, bench::BareGlFrame::Look::Game, samples);
    bench::BareGlFrame bareFlat(scene, bench::BareGlFrame::Look::Flat, samples);
    auto bareGameFrame = [&] { bareGame.draw(); };
    auto bareFlatFrame = [&] { bareFlat.draw(); };
    timeBatch(bareGameFrame);
    timeBatch(bareFlatFrame);
    state.counters["differing_px_%"] =
        compareFrames(engineFrame, bareGameFrame, "aa" + std::to_string(state.range(0)) + "-q" + std::to_string(state.range(1)));

    double engine = 0.0, bareGameTime = 0.0, bareFlatTime = 0.0;
    long frames = 0;
    for (auto _ : state) {
        engine += timeBatch(engineFrame);
        bareGameTime += timeBatch(bareGameFrame);
        bareFlatTime += timeBatch(bareFlatFrame);
        frames += kFramesPerBatch;
    }
    const double usPerFrame = 1e6 / static_cast<double>(std::max(frames, 1L));
    state.counters["engine_us"] = engine * usPerFrame;
    state.counters["bare_game_us"] = bareGameTime * usPerFrame;
    state.counters["bare_flat_us"] = bareFlatTime * usPerFrame;
    state.counters["draws"] = static_cast<double>(scene.draws.size());
    settings = saved;
}

BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"AA", "Q"})
    ->Args({4, 2})
    ->Args({0, 2})
    ->Args({4, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The image effects as played (4x AA, quality 2): the game's frame with bloom and colour
// grading on its camera against the bare program's frame followed by the same passes
// (bare_post_passes.hpp), each also drawn without the effects, so the passes' own cost on
// either side is the difference.
void BM_ImageEffects(benchmark::State& state) {
    Runtime& runtime = game->host->runtime();
    auto& settings = runtime.service<render::RenderSystem>()->settings();
    const render::RenderSettings saved = settings;
    settings.antiAliasing = 4;
    settings.qualityLevel = 2;
    render::Camera* camera = render::Camera::main(runtime);
    if (!camera) {
        state.SkipWithError("the level scene has no main camera");
        return;
    }
    auto& bloom = camera->gameObject().addComponent<render::Bloom>();
    auto& grading = camera->gameObject().addComponent<render::ColorGrading>();
    auto effects = [&](bool on) {
        bloom.setEnabled(on);
        grading.setEnabled(on);
    };
    auto engineFrame = [] { game->host->fixedFrame(); };
    bench::BareScene scene;
    if (const std::string error = bench::captureBareScene(runtime, kSize, settings.qualityLevel, settings.pixelLightCount, scene);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        settings = saved;
        return;
    }
    bench::BareGlFrame bare(scene, bench::BareGlFrame::Look::Game, settings.antiAliasing);
    bench::BarePostPasses post(kSize.x, kSize.y,
                               {bloom.threshold, bloom.intensity, grading.exposure, grading.temperature, grading.contrast, grading.saturation,
                                grading.vignette});
    auto bareFrame = [&] { bare.draw(); };
    auto bareWithEffects = [&] {
        bare.draw(post.frameTarget());   // 4x: the resolve lands in the effects' input, as the renderer's does
        post.run();
    };
    effects(false);
    timeBatch(engineFrame);
    effects(true);
    timeBatch(engineFrame);
    timeBatch(bareFrame);
    timeBatch(bareWithEffects);
    state.counters["differing_px_%"] = compareFrames(engineFrame, bareWithEffects, "effects");

    double engineOn = 0.0, engineOff = 0.0, bareOn = 0.0, bareOff = 0.0;
    long frames = 0;
    for (auto _ : state) {
        effects(true);
        engineOn += timeBatch(engineFrame);
        effects(false);
        engineOff += timeBatch(engineFrame);
        bareOn += timeBatch(bareWithEffects);
        bareOff += timeBatch(bareFrame);
        frames += kFramesPerBatch;
    }
    const double usPerFrame = 1e6 / static_cast<double>(std::max(frames, 1L));
    state.counters["engine_us"] = engineOn * usPerFrame;
    state.counters["bare_us"] = bareOn * usPerFrame;
    state.counters["engine_effects_us"] = (engineOn - engineOff) * usPerFrame;
    state.counters["bare_effects_us"] = (bareOn - bareOff) * usPerFrame;
    runtime.destroy(bloom);
    runtime.destroy(grading);
    settings = saved;
}

BENCHMARK(BM_ImageEffects)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    log::setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::BenchGame g;
    if (const std::string error = g.open("Bayline bench", kSize, "1"); !error.empty()) {
        std::cerr << "render_bench: " << error << "\n";
        return 1;
    }
    game = &g;
    // Against the bare program with the game's look at each setting: the targets. Against
    // the flat one: what the look costs, for information only.
    constexpr double kInformation = bench::kNoTarget;
    struct Setting {
        const char* run;
        const char* name;
        const char* shortName;
    };
    const Setting settings[] = {{"BM_DrawnFrame/AA:4/Q:2/min_time:2.000/real_time", " as played (4x AA, quality 2)", " as played"},
                                {"BM_DrawnFrame/AA:0/Q:2/min_time:2.000/real_time", ", no AA, quality 2", ", no AA, Q2"},
                                {"BM_DrawnFrame/AA:4/Q:0/min_time:2.000/real_time", ", 4x AA, quality 0", ", 4x AA, Q0"},
                                {"BM_DrawnFrame/AA:0/Q:0/min_time:2.000/real_time", ", no AA, quality 0", ", no AA, Q0"}};
    std::vector<bench::CounterRatio> ratios;
    for (const Setting& s : settings)
        ratios.push_back({std::string("drawn frame") + s.name + " / bare GL, same look and passes", s.run, "engine_us", "bare_game_us", 1.5});
    for (const Setting& s : settings)
        ratios.push_back({std::string("cost of the look, no target: drawn frame") + s.shortName + " / bare GL, flat shader", s.run, "engine_us",
                          "bare_flat_us", kInformation});
    const char* effectsRun = "BM_ImageEffects/min_time:2.000/real_time";
    ratios.push_back({"drawn frame with bloom and colour grading / bare GL, same passes", effectsRun, "engine_us", "bare_us", 1.5});
    ratios.push_back({"bloom and colour-grading passes alone / the bare GL passes", effectsRun, "engine_effects_us", "bare_effects_us", 1.5});
    bench::RatioReporter reporter({}, std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
