#include "garage/garage_module.hpp"

#include "garage/back_key.hpp"
#include "garage/level_select.hpp"
#include "garage/main_utility.hpp"
#include "garage/t_money.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::garage {

void registerGarageComponents(Registry& registry) {
    registry.add<T_Money>("T_Money")
        .state("totalMoney", &T_Money::totalMoney)
        .field("totalMoneyKey", &T_Money::totalMoneyKey)
        .field("totalMoneyText", &T_Money::totalMoneyText)
        .field("showOfferWindow", &T_Money::showOfferWindow)
        .state("audioSource", &T_Money::audioSource)
        .field("buyClip", &T_Money::buyClip)
        .field("errorClip", &T_Money::errorClip)
        .op("UpdateDisplay", &T_Money::UpdateDisplay)
        .op("SetMoney", &T_Money::SetMoney)
        .op("ChangeMoney", &T_Money::ChangeMoney)
        .op("PlayAudio", &T_Money::PlayAudio)
        .limits([](const T_Money& c) { return c.checkLimits(); });

    registry.add<MainUtility>("MainUtility")
        .field("Loading", &MainUtility::Loading)
        .field("exitMenu", &MainUtility::exitMenu)
        .field("startingScore", &MainUtility::startingScore)
        .field("xx", &MainUtility::xx)
        .field("yy", &MainUtility::yy)
        .op("Exit", &MainUtility::Exit)
        .op("SetTrue", &MainUtility::SetTrue)
        .op("SetFalse", &MainUtility::SetFalse)
        .op("ToggleObject", &MainUtility::ToggleObject)
        .op("LoadLevel", &MainUtility::LoadLevel)
        .op("OpenURL", &MainUtility::OpenURL);

    registry.add<LevelSelect>("LevelSelect")
        .field("Locks", &LevelSelect::Locks)
        .state("temp", &LevelSelect::temp)
        .field("currentMenu", &LevelSelect::currentMenu)
        .field("nextMenu", &LevelSelect::nextMenu)
        .field("star1Level", &LevelSelect::star1Level)
        .field("star2Level", &LevelSelect::star2Level)
        .field("star3Level", &LevelSelect::star3Level)
        .field("bestTime", &LevelSelect::bestTime)
        .field("selectDialog", &LevelSelect::selectDialog)
        .field("loading", &LevelSelect::loading)
        .field("inGarage", &LevelSelect::inGarage)
        .field("levelName", &LevelSelect::levelName)
        .state("tempID", &LevelSelect::tempID)
        .op("SelectLevel", &LevelSelect::SelectLevel)
        .op("SelectLevelNow", &LevelSelect::SelectLevelNow)
        .limits([](const LevelSelect& c) { return c.checkLimits(); });

    registry.add<BackKey>("BackKey").field("closeFirst", &BackKey::closeFirst).field("onBack", &BackKey::onBack);
}

void install(Runtime& runtime) { registerGarageComponents(runtime.registry()); }

}  // namespace bayline::garage
