#pragma once
// The drawing settings the player chooses, applied to the render service from their stored
// values: one place for the rules, used by the settings panel and at launch. A stored value
// outside what a rule knows leaves that setting as it is.
#include <cstdint>

namespace bayline {
class PrefStore;
class Runtime;
}  // namespace bayline
namespace bayline::render {
class RenderSystem;
}

namespace bayline::settings {

// Quality levels the renderer knows: 0 (no shadows) to 4 (the widest, sharpest ones).
inline constexpr int kQualityLevels = 5;

void applyQualityLevel(render::RenderSystem& system, std::int32_t stored);
// Option 0, 1, 2, 3 -> multisample count 0, 2, 4, 8.
void applyAntiAliasing(render::RenderSystem& system, std::int32_t stored);
// Each step drops one more top mip level; 0 is full resolution.
void applyTextureLimit(render::RenderSystem& system, std::int32_t stored);
// Switch on (3) -> one vertical blank per frame; off (0) -> none.
void applyVSync(render::RenderSystem& system, std::int32_t stored);

// The option that shows a multisample count.
[[nodiscard]] int antiAliasingOption(int samples);

// At launch: quality, anti-aliasing, texture limit and vertical sync from the store, so
// frames are drawn as the settings panel will show them before any panel opens. (The
// resolution list and the camera effects are scene data: the scene's settings apply them.)
// A setting the player never chose keeps the renderer's default, which the panel then shows.
void applyStoredEngineSettings(Runtime& runtime);

}  // namespace bayline::settings
