#pragma once
// The game in a real window for the drawing benchmarks: a window with vertical sync off,
// the game's host with a renderer on the window's context, started on one scene, on a
// temporary data folder; and the timing of a batch of frames, each finished by the driver
// and shown, so the driver's drawing is inside the time.
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "game_modules.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/window_sdl.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"

namespace bayline::bench {

inline constexpr glm::ivec2 kBenchWindow{1280, 720};
inline constexpr int kFramesPerBatch = 3;

struct BenchGame {
    std::filesystem::path data;
    std::unique_ptr<app::Window> window;
    std::unique_ptr<app::GameHost> host;
    render::Renderer* renderer = nullptr;

    BenchGame() = default;
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
    ~BenchGame() {
        if (renderer) renderer->detachContext();
        host.reset();
        window.reset();
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }

    // Opens the window and starts `scene`; the error text, empty on success.
    std::string open(const std::string& title, glm::ivec2 size, const std::string& scene) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bayline-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return "cannot make a data folder";
        data = pattern;
        auto opened = app::Window::open({title, size, false});
        if (!opened) return opened.error();
        window = std::move(opened).value();
        window->setVSync(0);
        app::Options options;
        options.dataDir = data;
        options.width = size.x;
        options.height = size.y;
        host = std::make_unique<app::GameHost>(options, gameModules());
        Runtime& runtime = host->runtime();
        renderer = runtime.service<render::Renderer>();
        if (!renderer) renderer = &runtime.addService(std::make_unique<render::Renderer>(runtime));
        if (auto r = renderer->attachContext(); !r) {
            renderer = nullptr;
            return r.error();
        }
        renderer->setDrawableSize(window->drawableSize());
        runtime.service<render::RenderSystem>()->setResolution(size.x, size.y, false);
        if (auto r = host->start(scene); !r) return r.error();
        return {};
    }

    // Seconds `frames` frames take, each finished by the driver and shown.
    template <typename DrawOne>
    double timeBatch(DrawOne&& drawOne, int frames = kFramesPerBatch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            drawOne();
            glFinish();
            window->swap();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

}  // namespace bayline::bench
