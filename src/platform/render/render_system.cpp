/*
 * Keeps the screen size and drawing settings, and turns them into a plan for a frame. plan() walks
 * the cameras in depth order and picks up the image effects of those that draw to the screen.
 * settingsPlanned() then reduces a plan to the plain values shown to a user.
 */
#include "platform/render/render_system.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_effects.hpp"

namespace bayline::render {

void RenderSystem::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        log::warn("render", "resolution {}x{} refused; staying at {}x{}", width, height, screen_.x, screen_.y);
        return;
    }
    if (fullScreen && keepWindow_) log::info("render", "full screen not taken: the window is kept as started");
    screen_ = {width, height};
    // With keepWindow_ set, a request for 1920x1080 full screen stores 1920x1080 and false.
    // setKeepWindow() does not touch fullScreen_, so it counts from the next request on.
    fullScreen_ = fullScreen && !keepWindow_;
    log::info("render", "resolution {}x{}{}", width, height, fullScreen_ ? " full screen" : "");
}

std::vector<Camera*> RenderSystem::cameras(const Runtime& runtime) const {
    std::vector<Camera*> out = runtime.findObjectsOfType<Camera>();
    // The sort has to be stable: with a plain sort, cameras of equal depth could swap places and
    // paint over each other differently.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

FramePlan RenderSystem::plan(const Runtime& runtime) const {
    FramePlan plan{settings_, screen_, fullScreen_};
    for (const Camera* camera : cameras(runtime)) {
        if (camera->targetTexture) continue;   // effects belong to what reaches the screen
        const GameObject& object = camera->gameObject();
        // Once a camera has supplied an effect, cameras of higher depth are no longer asked for
        // that kind. The plan borrows the component pointer, so it must not outlive the component.
        if (!plan.bloom)
            for (const Bloom* b : object.getComponents<Bloom>())
                if (b->enabled()) plan.bloom = b;
        if (!plan.colorGrading)
            for (const ColorGrading* g : object.getComponents<ColorGrading>())
                if (g->enabled()) plan.colorGrading = g;
    }
    return plan;
}

SettingsInUse settingsPlanned(const FramePlan& plan) {
    const RenderSettings& s = plan.settings;
    // Filled by position, so the order must follow the fields of SettingsInUse. A sample count of
    // 1 is reported as 0 (off), and a negative texture limit as 0.
    return {s.qualityLevel,
            plan.screen,
            plan.fullScreen,
            s.antiAliasing > 1 ? s.antiAliasing : 0,
            std::max(0, s.masterTextureLimit),
            s.vSyncCount,
            plan.bloom != nullptr,
            plan.colorGrading != nullptr};
}

Camera* RenderSystem::currentCamera() const { return current_.get(); }

void RenderSystem::setCurrentCamera(Camera* camera) { current_.reset(camera); }

}  // namespace bayline::render
