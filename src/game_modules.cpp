#include "game_modules.hpp"

#include "cameras/cameras_module.hpp"
#include "levelplay/level_outcome.hpp"
#include "levelplay/levelplay_module.hpp"
#include "menus/menus_module.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_module.hpp"
#include "platform/ui/register.hpp"
#include "settings/settings_module.hpp"
#include "vehicle/driving_input_module.hpp"
#include "vehicle/vehicle_effects_module.hpp"
#include "vehicle/vehicle_module.hpp"

namespace bayline {

// Services run in the order they are added within each frame phase: input is read first,
// physics steps, the UI routes pointers, audio follows the frame's updates, drawing comes
// last. Game folders only add component types.
std::vector<app::ModuleInstaller> gameModules() {
    return {
        input::installInput,
        physics::installPhysics,
        ui::installUi,
        audio::installAudio,
        render::installRender,
        [](Runtime& rt) {
            registerAnimationComponents(rt.registry());
            addAnimationLoader(rt.assets());
        },
        vehicle::installVehicle,
        [](Runtime& rt) {
            vehicle::registerDrivingInputComponents(rt.registry());
            vehicle::registerVehicleEffectsComponents(rt.registry());
            cameras::registerCameraComponents(rt.registry());
            levelplay::registerLevelplayComponents(rt.registry());
            levelplay::installLevelOutcome(rt);
            menus::registerMenuComponents(rt.registry());
            settings::registerSettingsComponents(rt.registry());
        },
    };
}

}  // namespace bayline
