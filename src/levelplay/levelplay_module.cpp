#include "levelplay/levelplay_module.hpp"

#include "levelplay/getter.hpp"
#include "levelplay/level_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {

void registerLevelplayComponents(Registry& registry) {
    registry.add<Getter>("Getter")
        .field("crashcount", &Getter::crashcount)
        .field("tick", &Getter::tick)
        .field("information", &Getter::information)
        .field("handbrake", &Getter::handbrake);

    registry.add<LevelManager>("LevelManager")
        .field("Levels", &LevelManager::Levels)
        .field("Car", &LevelManager::Car)
        .field("End", &LevelManager::End)
        .field("Camera", &LevelManager::Camera)
        .state("Currentlevel", &LevelManager::Currentlevel)
        .field("PausePanel", &LevelManager::PausePanel)
        .field("PauseBtn", &LevelManager::PauseBtn)
        .field("SettingPanel", &LevelManager::SettingPanel)
        .field("Level", &LevelManager::Level)
        .field("directionalLight", &LevelManager::directionalLight)
        .field("MianSound", &LevelManager::MianSound)
        .field("Information", &LevelManager::Information)
        .field("carColors", &LevelManager::carColors)
        .field("carBody", &LevelManager::carBody)
        .field("controls", &LevelManager::controls)
        .field("levelFailPanel", &LevelManager::levelFailPanel)
        .field("levelComPanel", &LevelManager::levelComPanel)
        .field("parkingBtn", &LevelManager::parkingBtn)
        .op("onPause", &LevelManager::onPause)
        .op("onResume", &LevelManager::onResume)
        .op("onMainMenu", &LevelManager::onMainMenu)
        .op("Restart", &LevelManager::Restart)
        .op("toLevelSelection", &LevelManager::toLevelSelection)
        .op("toSettings", &LevelManager::toSettings)
        .op("skipLevel", &LevelManager::skipLevel)
        .limits([](const LevelManager& m) { return m.checkLimits(); });
}

}  // namespace bayline::levelplay
