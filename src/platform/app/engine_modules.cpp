/*
 * Lists the engine's installers in the order the GameHost constructor runs them, so moving an
 * entry also moves its services within each frame phase. The lambda at the end registers with the
 * runtime directly and adds no service.
 */
#include "platform/app/engine_modules.hpp"

#include "platform/ads/local_ad_services.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_module.hpp"
#include "platform/ui/register.hpp"

namespace bayline::app {

std::vector<ModuleInstaller> engineModules() {
    return {
        input::installInput,
        physics::installPhysics,
        ui::installUi,
        audio::installAudio,
        render::installRender,
        adclients::installAds,
        [](Runtime& rt) {
            registerAnimationComponents(rt.registry());
            addAnimationLoader(rt.assets());
        },
    };
}

}  // namespace bayline::app
