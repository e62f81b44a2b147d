/*
 * Copies stored preference numbers into the render service's settings, each through a function
 * that checks the number first and keeps the old setting when it does not fit.
 * applyStoredEngineSettings() runs these for the keys the store contains, while
 * antiAliasingOption() goes the other way, from a setting to a list option.
 */
#include "settings/engine_settings.hpp"

#include "platform/core/prefs.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/render_system.hpp"
#include "state/keys.hpp"

namespace bayline::settings {

namespace keys = state::keys;

void applyQualityLevel(render::RenderSystem& system, std::int32_t stored) {
    if (stored >= 0 && stored < kQualityLevels) system.settings().qualityLevel = stored;
}

void applyAntiAliasing(render::RenderSystem& system, std::int32_t stored) {
    constexpr int kSamples[] = {0, 2, 4, 8};
    if (stored >= 0 && stored < 4) system.settings().antiAliasing = kSamples[stored];
}

void applyTextureLimit(render::RenderSystem& system, std::int32_t stored) {
    // Only the lower bound is checked: 0 and anything above it is passed on.
    if (stored >= 0) system.settings().masterTextureLimit = stored;
}

void applyVSync(render::RenderSystem& system, std::int32_t stored) {
    if (stored == state::kNo) system.settings().vSyncCount = 0;
    else if (stored == state::kYes) system.settings().vSyncCount = 1;
}

// Rounds down to an option: 8 or more gives 3, 6 gives 2, 1 gives 0. For 0, 2, 4 and 8 it undoes
// the table in applyAntiAliasing().
int antiAliasingOption(int samples) {
    if (samples >= 8) return 3;
    if (samples >= 4) return 2;
    return samples >= 2 ? 1 : 0;
}

void applyStoredEngineSettings(Runtime& runtime) {
    auto* system = runtime.service<render::RenderSystem>();
    if (!system) return;
    const PrefStore& prefs = runtime.prefs();
    if (prefs.contains(keys::Quality)) applyQualityLevel(*system, prefs.getInt(keys::Quality));
    if (prefs.contains(keys::AntiAliasing)) applyAntiAliasing(*system, prefs.getInt(keys::AntiAliasing));
    if (prefs.contains(keys::TextureSampler)) applyTextureLimit(*system, prefs.getInt(keys::TextureSampler));
    if (prefs.contains(keys::VSync)) applyVSync(*system, prefs.getInt(keys::VSync));
}

}  // namespace bayline::settings
