#pragma once
// The render service: the screen the cameras draw to, the engine-wide drawing settings
// the game changes (quality level, anti-aliasing, texture limit, vertical sync, pixel
// lights) and the cameras in draw order. Drawing itself is the backend's; headless runs
// keep this state so game code reads the same values either way.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"
#include "platform/core/service.hpp"

namespace bayline::render {

class Bloom;
class Camera;
class ColorGrading;

struct RenderSettings {
    int qualityLevel = 2;
    int antiAliasing = 4;          // multisample count: 0 (off), 2, 4 or 8
    int masterTextureLimit = 0;    // mip levels dropped from every texture: 0 full size
    int vSyncCount = 1;            // 0 off, 1 every vertical blank
    int pixelLightCount = 4;       // point lights drawn per object
};

// What a frame is drawn with: the settings, the screen, and the image effects carried by
// the screen's cameras (the first enabled one of each kind; null when none).
struct FramePlan {
    RenderSettings settings;
    glm::ivec2 screen{0};
    bool fullScreen = false;
    const Bloom* bloom = nullptr;
    const ColorGrading* colorGrading = nullptr;
};

// What frames are drawn with now, for the console: the plan itself until a renderer with a
// GL context has drawn, then what its context allowed (the multisample count it got, the
// effects it could run).
struct SettingsInUse {
    int qualityLevel = 0;
    glm::ivec2 resolution{0};
    bool fullScreen = false;
    int antiAliasing = 0;      // 0 (off), 2, 4 or 8
    int textureLimit = 0;
    int vSyncCount = 0;
    bool bloom = false;
    bool colorGrading = false;
};
[[nodiscard]] SettingsInUse settingsPlanned(const FramePlan& plan);

class RenderSystem final : public Service {
public:
    static constexpr glm::ivec2 kDefaultScreen{1280, 720};

    [[nodiscard]] glm::ivec2 screenSize() const { return screen_; }
    [[nodiscard]] bool fullScreen() const { return fullScreen_; }
    // A requested resolution; the window follows it where there is one. Sizes below one
    // pixel are refused (kept as they were). While the window is kept (a desktop started
    // windowed) a full-screen request only sizes the window: fullScreen() stays false.
    void setResolution(int width, int height, bool fullScreen);
    void setKeepWindow(bool keep) { keepWindow_ = keep; }

    [[nodiscard]] RenderSettings& settings() { return settings_; }
    [[nodiscard]] const RenderSettings& settings() const { return settings_; }

    [[nodiscard]] FramePlan plan(const Runtime& runtime) const;

    // Enabled cameras on active objects, lowest depth first (ties keep scene order).
    [[nodiscard]] std::vector<Camera*> cameras(const Runtime& runtime) const;
    // The camera being drawn right now (for before-render work such as mirrors); null
    // outside drawing.
    [[nodiscard]] Camera* currentCamera() const;
    void setCurrentCamera(Camera* camera);

private:
    glm::ivec2 screen_ = kDefaultScreen;
    bool fullScreen_ = false;
    bool keepWindow_ = false;
    RenderSettings settings_;
    Ref<Camera> current_;
};

}  // namespace bayline::render
