/*
 * Binds the challenge components to the names they are registered under and hooks the challenge
 * into a runtime. Each binding pairs a name with a member pointer: fields mostly hold set-up such
 * as menus, labels and awards, states mostly hold what the running code fills in, and ops expose
 * methods. Installing registers the types, then adds the attempt's result to the end state and the
 * map lookup to the planner. Both of those search for the manager when called, so they hold on to
 * no scene object.
 */
#include "challenge/challenge_module.hpp"

#include "challenge/bay_triggers.hpp"
#include "challenge/challenge_maps.hpp"
#include "challenge/challenge_outcome.hpp"
#include "challenge/collision_item_car.hpp"
#include "challenge/parking_manager.hpp"
#include "challenge/pause_men.hpp"
#include "challenge/phone_time.hpp"
#include "challenge/success.hpp"
#include "challenge/time_down.hpp"
#include "challenge/vehicle_loader.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::challenge {

// ParkingManager and CollisionItemCar name this function as a friend, which is what lets it take
// pointers to their private members. Changing its signature means changing those friend
// declarations too.
void registerChallengeComponents(Registry& registry) {
    // The fields minutes and seconds give the starting time, and tickClock then counts the same
    // two down. check_, the handle of the waiting finish check, is the one data member with no
    // name here.
    registry.add<ParkingManager>("ParkingManager")
        .state("t1", &ParkingManager::t1)
        .state("t2", &ParkingManager::t2)
        .state("t3", &ParkingManager::t3)
        .state("t0", &ParkingManager::t0)
        .state("tFront", &ParkingManager::tFront)
        .state("tBack", &ParkingManager::tBack)
        .field("FinishMenu", &ParkingManager::FinishMenu)
        .field("TimerCountMen", &ParkingManager::TimerCountMen)
        .field("Controller", &ParkingManager::Controller)
        .field("FailedMenu", &ParkingManager::FailedMenu)
        .field("CollisionScore0", &ParkingManager::CollisionScore0)
        .field("CollisionScore1", &ParkingManager::CollisionScore1)
        .field("CollisionScore2", &ParkingManager::CollisionScore2)
        .field("CollisionScore3", &ParkingManager::CollisionScore3)
        .state("isFinish", &ParkingManager::isFinish)
        .state("FinisheD", &ParkingManager::FinisheD)
        .state("Score", &ParkingManager::Score)
        .field("canLoadinnn", &ParkingManager::canLoadinnn)
        .state("endTime", &ParkingManager::endTime)
        .field("CountDownText", &ParkingManager::CountDownText)
        .field("CollistionCountText", &ParkingManager::CollistionCountText)
        .field("FinishScoreText", &ParkingManager::FinishScoreText)
        .state("CollisionCount", &ParkingManager::CollisionCount)
        .field("ParkRenderer", &ParkingManager::ParkRenderer)
        .field("Helper", &ParkingManager::Helper)
        .field("AlarmSound", &ParkingManager::AlarmSound)
        .field("star1", &ParkingManager::star1)
        .field("star2", &ParkingManager::star2)
        .field("star3", &ParkingManager::star3)
        .field("clipSucces", &ParkingManager::clipSucces)
        .field("clipLost", &ParkingManager::clipLost)
        .state("As", &ParkingManager::As)
        .field("timeLimit", &ParkingManager::timeLimit)
        .field("TimeDownMenu", &ParkingManager::TimeDownMenu)
        .field("bestTime", &ParkingManager::bestTime)
        .field("currentTime", &ParkingManager::currentTime)
        .field("_text", &ParkingManager::_text)
        .field("seconds", &ParkingManager::seconds)
        .field("minutes", &ParkingManager::minutes)
        .state("attemptOver", &ParkingManager::attemptOver_)
        .op("TimeFailed", &ParkingManager::TimeFailed);
    // The manager only reads its flags t0 to t3, tFront and tBack, so they have to be set and
    // cleared from outside it; one left false keeps parkedNow() false.
    registry.add<ParkingTrigger>("ParkingTrigger").field("tNum", &ParkingTrigger::tNum).field("tManager", &ParkingTrigger::tManager);
    registry.add<TriggerFrontBack>("TriggerFrontBack")
        .field("manager", &TriggerFrontBack::manager)
        .field("triggerType", &TriggerFrontBack::triggerType);
    // A clock with minutes and seconds of its own, apart from the manager's pair.
    registry.add<TimeDown>("TimeDown")
        .field("_text", &TimeDown::_text)
        .field("seconds", &TimeDown::seconds)
        .field("minutes", &TimeDown::minutes);

    // readAttempt() also relies on this type: with no active manager left, a Success found
    // together with a "Player" object is reported as a failed attempt with four hits.
    registry.add<Success>("Success")
        .field("LoadingTXT", &Success::LoadingTXT)
        .state("manager", &Success::manager)
        .field("garageName", &Success::garageName)
        .op("ActiveHelper", &Success::ActiveHelper)
        .op("Continue", &Success::Continue)
        .op("Retry", &Success::Retry)
        .op("Exit", &Success::Exit);
    // started turns true once startDelay() has waited fadeTime; Pause() does nothing before that.
    registry.add<PauseMen>("PauseMen")
        .field("PauseMenu", &PauseMen::PauseMenu)
        .field("mobileControlls", &PauseMen::mobileControlls)
        .field("startFade", &PauseMen::startFade)
        .field("LoadingText", &PauseMen::LoadingText)
        .field("garageName", &PauseMen::garageName)
        .field("fadeTime", &PauseMen::fadeTime)
        .state("started", &PauseMen::started)
        .op("Pause", &PauseMen::Pause)
        .op("Resume", &PauseMen::Resume)
        .op("Retry", &PauseMen::Retry)
        .op("Exit", &PauseMen::Exit)
        .op("SetTrue", &PauseMen::SetTrue)
        .op("SetFalse", &PauseMen::SetFalse);
    registry.add<PhoneTime>("PhoneTime").field("timeTXT", &PhoneTime::timeTXT).field("dateTXT", &PhoneTime::dateTXT);

    // start() fills triggerManager by tag and a counted hit sets CanCollid for the cool-down, so
    // both are states; the lights and the delay are set-up.
    registry.add<CollisionItemCar>("CollisionItemCar")
        .state("triggerManager", &CollisionItemCar::triggerManager)
        .field("AlarmLights", &CollisionItemCar::AlarmLights)
        .field("AlarmDelay", &CollisionItemCar::AlarmDelay)
        .state("CanCollid", &CollisionItemCar::CanCollid);
    registry.add<VehicleLoader>("VehicleLoader")
        .field("Vehicle", &VehicleLoader::Vehicle)
        .limits([](const VehicleLoader& loader) {
            std::vector<std::string> problems;
            // An empty problem list means the loader passes. Only an empty Vehicle list is
            // reported; the entries themselves are not looked at.
            if (loader.Vehicle.empty()) problems.push_back("Vehicle needs at least one car template");
            return problems;
        });
}

void install(Runtime& runtime) {
    registerChallengeComponents(runtime.registry());
    installChallengeOutcome(runtime);
    installChallengeMapInPlay(runtime);
}

}  // namespace bayline::challenge
