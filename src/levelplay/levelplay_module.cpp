/*
 * Publishes the level-play components to the registry under text names and hooks the folder's
 * services into the runtime. The chains tie a type to its name, then tie further names to its
 * members: field for values a scene sets, state for working values, op for operations called by
 * name, limits for a check of the data. The strings are separate from the C++ members, so a member
 * can be renamed while its string must stay as the scene data spells it, odd spellings included.
 */
#include "levelplay/levelplay_module.hpp"

#include "levelplay/checkpoints.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/level_end.hpp"
#include "levelplay/result_panels.hpp"
#include "levelplay/level_manager.hpp"
#include "levelplay/level_outcome.hpp"
#include "levelplay/on_colision.hpp"
#include "levelplay/parked_result.hpp"
#include "levelplay/plan_in_play.hpp"
#include "levelplay/show_me.hpp"
#include "levelplay/show_me_button.hpp"
#include "levelplay/timer.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_builder.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::levelplay {

// Needs only the registry, so the types can be registered without the runtime hooks that install()
// adds.
void registerLevelplayComponents(Registry& registry) {
    registerShowMeButton(registry);
    // crashcount here is the number of hits left. OnColision takes one off for each hit it counts
    // and loses the level at zero, so the scene's value is the starting allowance.
    registry.add<Getter>("Getter")
        .field("crashcount", &Getter::crashcount)
        .field("tick", &Getter::tick)
        .field("information", &Getter::information)
        .field("handbrake", &Getter::handbrake);

    // Currentlevel is state while the references around it are fields, since the level is picked
    // when play starts. The limits check passes on the problem list from checkLimits(), and no
    // other chain in this function has one. The op names are plain text, so the compiler does not
    // catch a name that differs from the one a caller uses.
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

    // The panel, the button and the heading rules are fields for the designer; the references from
    // PauseBtn down are working state. Controls is also used from outside: OnColision::failure()
    // reaches it through LevelEnd::instance to hide the controls after a loss.
    registry.add<LevelEnd>("LevelEnd")
        .field("Missionpasspanel", &LevelEnd::Missionpasspanel)
        .field("ParkingBtn", &LevelEnd::ParkingBtn)
        .field("Information", &LevelEnd::Information)
        .field("green", &LevelEnd::green)
        .field("maxHeadingError", &LevelEnd::maxHeadingError)
        .field("mustFaceBayHeading", &LevelEnd::mustFaceBayHeading)
        .state("PauseBtn", &LevelEnd::PauseBtn)
        .state("LevelEndSound", &LevelEnd::LevelEndSound)
        .state("CurrentLevel", &LevelEnd::CurrentLevel)
        .state("End", &LevelEnd::End)
        .state("Controls", &LevelEnd::Controls)
        .state("applybrake", &LevelEnd::applybrake)
        .state("player", &LevelEnd::player)
        .state("vehicleController", &LevelEnd::vehicleController)
        .op("missionPassbtn", &LevelEnd::missionPassbtn);
    registry.add<ParkCar>("ParkCar").field("obj", &ParkCar::obj).op("ParkCarBtn", &ParkCar::ParkCarBtn);
    registry.add<ParkingPointr>("ParkingPointr").field("Parking", &ParkingPointr::Parking);
    registry.add<ResultPanels>("ResultPanels")
        .field("panels", &ResultPanels::panels)
        .field("sharedScale", &ResultPanels::sharedScale)
        .field("bandHeight", &ResultPanels::bandHeight);

    // This crashcount is the text label that shows the number, not the number itself, which Getter
    // holds under the same name. OnColision::showLabel() writes the one into the other.
    registry.add<carcrash>("carcrash").field("crashcount", &carcrash::crashcount);
    // PauseBtn, LevelFailedSound and Camera are state because start() finds them by tag, and
    // orignal because it is taken from the renderer there. The flags tell where a hit stands:
    // incolision is true during the cool-down, offblinking once the blink time is over, gameOver
    // once the level is lost.
    registry.add<OnColision>("OnColision")
        .field("red", &OnColision::red)
        .field("redmat", &OnColision::redmat)
        .field("speed", &OnColision::speed)
        .field("MissionFailedPanel", &OnColision::MissionFailedPanel)
        .field("Information", &OnColision::Information)
        .field("Infotext", &OnColision::Infotext)
        .field("StopSign", &OnColision::StopSign)
        .field("carCrash", &OnColision::carCrash)
        .field("getter", &OnColision::getter)
        .state("colided", &OnColision::colided)
        .state("orignal", &OnColision::orignal)
        .state("PauseBtn", &OnColision::PauseBtn)
        .state("LevelFailedSound", &OnColision::LevelFailedSound)
        .state("Camera", &OnColision::Camera)
        .state("count", &OnColision::count)
        .state("failed", &OnColision::failed)
        .state("offblinking", &OnColision::offblinking)
        .state("incolision", &OnColision::incolision)
        .state("plane", &OnColision::plane)
        .state("gameOver", &OnColision::gameOver)
        .state("showAds", &OnColision::showAds);
    // count tells which case holds: at 1 the animation resumes after a wait, from 2 on it stays
    // frozen.
    registry.add<stoponcolision>("stoponcolision").state("count", &stoponcolision::count);
    // It has no members to publish, but a scene can name only a registered type.
    registry.add<CarColision>("CarColision");

    // currentCheckpoint is a field, so a scene can give its starting value.
    registry.add<CheckpointManager>("CheckpointManager")
        .field("currentCheckpoint", &CheckpointManager::currentCheckpoint)
        .field("checkpoints", &CheckpointManager::checkpoints)
        .state("fLight", &CheckpointManager::fLight)
        .op("NextCheckpoint", &CheckpointManager::NextCheckpoint);
    // The four fields tune the component; sizeTemp, state and man are its working values.
    registry.add<Checkpoint>("Checkpoint")
        .field("maxSize", &Checkpoint::maxSize)
        .field("minSize", &Checkpoint::minSize)
        .field("delayTime", &Checkpoint::delayTime)
        .field("speed", &Checkpoint::speed)
        .state("sizeTemp", &Checkpoint::sizeTemp)
        .state("state", &Checkpoint::state)
        .state("man", &Checkpoint::man);
    registry.add<roadindicator>("roadindicator").field("change", &roadindicator::change);
    registry.add<ElectricBarrier>("ElectricBarrier");

    // The label and time come from the scene, while the five values below them are working state
    // that can be read during play.
    registry.add<Timer>("Timer")
        .field("timerLabel", &Timer::timerLabel)
        .field("time", &Timer::time)
        .state("timecount", &Timer::timecount)
        .state("starttime", &Timer::starttime)
        .state("fraction", &Timer::fraction)
        .state("minutes", &Timer::minutes)
        .state("seconds", &Timer::seconds);
    registry.add<ParkedResult>("ParkedResult")
        .field("timer", &ParkedResult::timer)
        .field("timeLabel", &ParkedResult::timeLabel)
        .field("crashLabel", &ParkedResult::crashLabel)
        .field("timeText", &ParkedResult::timeText)
        .field("crashText", &ParkedResult::crashText)
        .state("captured", &ParkedResult::captured);
    registry.add<startCounter>("startCounter")
        .field("anim", &startCounter::anim)
        .field("Counter", &startCounter::Counter)
        .state("on", &startCounter::on)
        .state("source", &startCounter::source);
}

// The component types get their names before the three installers run. A new component belongs in
// the registration function, and a new runtime hook belongs here.
void install(Runtime& runtime) {
    registerLevelplayComponents(runtime.registry());
    installLevelOutcome(runtime);
    installPlanInPlay(runtime);
    installShowMe(runtime);
}

}  // namespace bayline::levelplay
