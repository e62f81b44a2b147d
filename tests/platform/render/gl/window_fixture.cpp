#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#include "platform/app/window_runner.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/runtime_mesh.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer cannot read the stacks of allocations made by a GL driver that was unloaded
// before it looked, and reports them as leaks: keep Mesa's libraries loaded.
const bool kMesaKept = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();
#endif

// Shows what a camera draws into its render texture on this object's renderer, as a
// security monitor or a mirror would.
class ShowCameraImage final : public Component {
public:
    Ref<render::Camera> feed;
    void start() override {
        auto* renderer = gameObject().getComponent<render::MeshRenderer>();
        if (renderer && feed) renderer->material()->setMainTexture(feed->targetTexture);
    }
};

// Paints its renderer blue and green by turns just before each draw (green in updates):
// what the window shows must be the latest paint, set after the frame's draws were gathered.
bool paintedBlueLast = false;
class RepaintBeforeDrawing final : public Component {
public:
    void update() override { paint(false); }
    void onPreRender() override { paint(!paintedBlueLast); }

private:
    void paint(bool blue) {
        paintedBlueLast = blue;
        if (auto* renderer = gameObject().getComponent<render::MeshRenderer>())
            renderer->material()->setColor(blue ? Color{0.1f, 0.2f, 0.9f, 1.0f} : Color{0.1f, 0.8f, 0.1f, 1.0f});
    }
};

// A flat strip on the ground along +z, built at run time on this object's renderer: dark
// rubber fading like a skid mark when fadeToEnd (alpha falls to 0 at the far end). At
// frame growAtFrame (0: never) it is rebuilt once, twice as long.
long uploadsSeen = 0;
class RuntimeStrip final : public Component {
public:
    float length = 2.0f;
    float width = 0.5f;
    float alpha = 1.0f;
    bool fadeToEnd = false;
    int growAtFrame = 0;

    void start() override {
        if (auto* renderer = gameObject().getComponent<render::MeshRenderer>()) renderer->setRuntimeMesh(mesh_);
        build(length);
    }
    void update() override {
        if (++frame_ == growAtFrame) build(2.0f * length);
    }
    void onPreRender() override {
        if (auto* renderer = runtime().service<render::Renderer>()) uploadsSeen = renderer->runtimeMeshUploads();
    }

private:
    void build(float stripLength) {
        const float h = 0.5f * width, lift = 0.02f;
        const glm::vec4 nearColor(1.0f, 1.0f, 1.0f, alpha), farColor(1.0f, 1.0f, 1.0f, fadeToEnd ? 0.0f : alpha);
        const std::vector<render::RuntimeVertex> vertices{{{-h, lift, 0}, {0, 1, 0}, {0, 0}, nearColor},
                                                          {{h, lift, 0}, {0, 1, 0}, {1, 0}, nearColor},
                                                          {{-h, lift, stripLength}, {0, 1, 0}, {0, 1}, farColor},
                                                          {{h, lift, stripLength}, {0, 1, 0}, {1, 1}, farColor}};
        const std::vector<std::uint32_t> indices{0, 2, 3, 0, 3, 1};
        EXPECT_TRUE(mesh_->set(vertices, indices));
    }
    std::shared_ptr<render::RuntimeMesh> mesh_ = std::make_shared<render::RuntimeMesh>("strip");
    int frame_ = 0;
};

// An immediate-mode label in the top-left corner.
class CornerLabel final : public Component {
public:
    std::string text;
    void onGUI() override {
        ui::GuiStyle style;
        style.fontSize = 28;
        style.textColor = Color{1.0f, 0.9f, 0.1f, 1.0f};
        if (auto* ui = runtime().service<ui::UiSystem>()) ui->gui().label({10, 10, 400, 40}, text, style);
    }
};

std::vector<app::ModuleInstaller> modules() {
    return {input::installInput, ui::installUi, render::installRender, [](Runtime& runtime) {
                runtime.registry().add<ShowCameraImage>("ShowCameraImage").field("feed", &ShowCameraImage::feed);
                runtime.registry().add<CornerLabel>("CornerLabel").field("text", &CornerLabel::text);
                runtime.registry().add<RepaintBeforeDrawing>("RepaintBeforeDrawing");
                runtime.registry()
                    .add<RuntimeStrip>("RuntimeStrip")
                    .field("length", &RuntimeStrip::length)
                    .field("width", &RuntimeStrip::width)
                    .field("alpha", &RuntimeStrip::alpha)
                    .field("fadeToEnd", &RuntimeStrip::fadeToEnd)
                    .field("growAtFrame", &RuntimeStrip::growAtFrame);
            }};
}

}  // namespace

WindowFixture::WindowFixture() : assets_(dir_.path() / "assets") {
    // The fixture scenes with the game's own fonts beside them.
    std::filesystem::copy(std::filesystem::path(BAYLINE_TEST_FIXTURES) / "render", assets_, std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(BAYLINE_ASSET_DIR) / "fonts", assets_ / "fonts", std::filesystem::copy_options::recursive);
}

render::Image WindowFixture::run(const WindowRun& r) {
    app::Options options;
    options.assetDir = assets_;
    options.dataDir = dir_.path() / "data";
    options.scene = r.scene;
    options.width = r.size.x;
    options.height = r.size.y;
    options.frames = r.frames;
    std::filesystem::path shot = dir_.path() / "shot.png";
    std::filesystem::remove(shot);
    if (r.script.empty()) {
        options.screenshot = shot;
    } else {
        const auto script = dir_.path() / "script.txt";
        std::ofstream out(script);
        for (const std::string& line : r.script) {
            out << line << "\n";
            if (line.rfind("screenshot ", 0) == 0) shot = line.substr(11);
        }
        options.script = script.string();
    }
    exitCode_ = app::runWindowed(options, modules());
    auto image = render::readImageFile(shot);
    EXPECT_TRUE(image) << (image ? "" : image.error());
    return image ? image.value() : render::Image{};
}

bool repaintedBlueLast() { return paintedBlueLast; }

long runtimeMeshUploadsSeen() { return uploadsSeen; }

int countPixels(const render::Image& image, glm::ivec2 from, glm::ivec2 to, bool (*match)(glm::u8vec4)) {
    int n = 0;
    for (int y = std::max(0, from.y); y < std::min(image.height, to.y); ++y)
        for (int x = std::max(0, from.x); x < std::min(image.width, to.x); ++x)
            if (match(image.at(x, y))) ++n;
    return n;
}

glm::ivec2 toPicture(glm::vec3 screen, const render::Image& image) {
    return {static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y)};
}

}  // namespace bayline::test
