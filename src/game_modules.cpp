#include "game_modules.hpp"

#include "levelplay/levelplay_module.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/register.hpp"

namespace bayline {

// Services run in the order they are added within each frame phase: input is read first,
// the UI routes pointers after it, audio follows the frame's updates, drawing comes last.
std::vector<app::ModuleInstaller> gameModules() {
    return {
        input::installInput,
        ui::installUi,
        audio::installAudio,
        [](Runtime& rt) {
            render::registerRenderComponents(rt.registry());
            render::addRenderLoaders(rt.assets());
            rt.addService(std::make_unique<render::RenderSystem>());
        },
        [](Runtime& rt) {
            registerAnimationComponents(rt.registry());
            addAnimationLoader(rt.assets());
        },
        [](Runtime& rt) { levelplay::registerLevelplayComponents(rt.registry()); },
    };
}

}  // namespace bayline
