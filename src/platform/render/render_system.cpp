#include "platform/render/render_system.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"

namespace bayline::render {

void RenderSystem::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        log::warn("render", "resolution {}x{} refused; staying at {}x{}", width, height, screen_.x, screen_.y);
        return;
    }
    screen_ = {width, height};
    fullScreen_ = fullScreen;
    log::info("render", "resolution {}x{}{}", width, height, fullScreen ? " full screen" : "");
}

std::vector<Camera*> RenderSystem::cameras(const Runtime& runtime) const {
    std::vector<Camera*> out = runtime.findObjectsOfType<Camera>();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* RenderSystem::currentCamera() const { return current_.get(); }

void RenderSystem::setCurrentCamera(Camera* camera) { current_.reset(camera); }

}  // namespace bayline::render
