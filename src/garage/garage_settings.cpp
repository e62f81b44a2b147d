/*
 * Tests the active scene's name once, at start; an empty garageSceneName is found in every name
 * and so matches too.
 */
#include "garage/garage_settings.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene.hpp"

namespace bayline::garage {

void GarageSettings::start() {
    const Scene* scene = runtime().activeScene();
    if (scene && scene->name().find(garageSceneName) != std::string::npos) setActive(cameraParent, false);
}

}  // namespace bayline::garage
