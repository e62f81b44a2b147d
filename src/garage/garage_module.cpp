/*
 * Describes the garage's component types to the registry under the names that scene files use.
 * install is the entry point: it registers these types and then the customisation types, working
 * only on the runtime's registry. Each registration ties a name to a member pointer, so reading a
 * scene needs no code of its own per type. Members are bound with field or state, callable methods
 * with op, and some types add a limits check that reports bad values as text.
 */
#include "garage/garage_module.hpp"

#include "cameras/garage_camera.hpp"
#include "cameras/my_camera.hpp"
#include "effects/runtime_edit.hpp"
#include "garage/back_key.hpp"
#include "garage/chosen_car.hpp"
#include "garage/customise_registration.hpp"
#include "garage/garage_settings.hpp"
#include "garage/level_select.hpp"
#include "garage/main_utility.hpp"
#include "garage/phone_menu.hpp"
#include "garage/showroom.hpp"
#include "garage/t_money.hpp"
#include "garage/upgrade_system.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/ui/graphic.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::garage {

// The member pointers are passed without casts, so adding an overload to a method registered as an
// op makes its address ambiguous and stops the build. A new member stays unknown to scene files
// until it is named here.
void registerGarageComponents(Registry& registry) {
    // The wallet is registered like any other component; VehicleSelect and UpgradeSystem below
    // each hold a tMoney member of their own. The lambda only forwards to checkLimits, which
    // therefore has to be const.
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

    // The operations are the ones that bindings in a scene can name, so renaming a quoted string
    // here breaks the scenes that use it, while renaming only the C++ method does not.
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

    // temp and tempID are bound as state and the rest as fields; moving a member between the two
    // calls changes how the registry records it.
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

    // closeWith is matched to closeFirst by index, so the order in the scene matters: with three
    // objects and one list, the first runs its list and the other two are simply hidden. Its
    // update is not an operation, since it polls the key itself.
    registry.add<BackKey>("BackKey")
        .field("closeFirst", &BackKey::closeFirst)
        .field("closeWith", &BackKey::closeWith)
        .field("onBack", &BackKey::onBack);

    // Open and Close are registered as a pair, so a scene can bind both ends of the showroom.
    registry.add<Showroom>("Showroom")
        .field("vehicleSelect", &Showroom::vehicleSelect)
        .field("orbit", &Showroom::orbit)
        .field("garageCamera", &Showroom::garageCamera)
        .field("paintEditor", &Showroom::paintEditor)
        .field("partsPanel", &Showroom::partsPanel)
        .field("hideWhileOpen", &Showroom::hideWhileOpen)
        .op("Open", &Showroom::Open)
        .op("Close", &Showroom::Close);

    // Names are case-sensitive and not uniform: Buy is a field while BuyCar and buyFromShop are
    // operations, so a binding has to copy the spelling exactly.
    registry.add<VehicleSelect>("VehicleSelect")
        .field("vehicles", &VehicleSelect::vehicles)
        .field("point", &VehicleSelect::point)
        .field("Values", &VehicleSelect::Values)
        .field("Lock", &VehicleSelect::Lock)
        .field("Shop", &VehicleSelect::Shop)
        .field("Buy", &VehicleSelect::Buy)
        .state("ID", &VehicleSelect::ID)
        .field("vehiclePriceText", &VehicleSelect::vehiclePriceText)
        .field("Loading", &VehicleSelect::Loading)
        .field("levelName", &VehicleSelect::levelName)
        .state("tMoney", &VehicleSelect::tMoney)
        .field("mainMenu", &VehicleSelect::mainMenu)
        .field("customizeMenu", &VehicleSelect::customizeMenu)
        .field("selectButtons", &VehicleSelect::selectButtons)
        .op("NextCar", &VehicleSelect::NextCar)
        .op("PrevCar", &VehicleSelect::PrevCar)
        .op("SelectCar", &VehicleSelect::SelectCar)
        .op("BuyCar", &VehicleSelect::BuyCar)
        .op("buyFromShop", &VehicleSelect::buyFromShop)
        .op("OpenCustomizeMenu", &VehicleSelect::OpenCustomizeMenu)
        .op("GoToCustomize", &VehicleSelect::GoToCustomize)
        .limits([](const VehicleSelect& c) { return c.checkLimits(); });

    // Engine, speed and brake are three parallel sets, each with a level, a level text, a price, a
    // price text and an upgrade operation. A further kind of upgrade needs all five, while
    // maxUpgradeLevel is a single member with no counterpart per kind.
    registry.add<UpgradeSystem>("UpgradeSystem")
        .state("tEngine", &UpgradeSystem::tEngine)
        .state("tSpeed", &UpgradeSystem::tSpeed)
        .state("tBrake", &UpgradeSystem::tBrake)
        .field("maxUpgradeLevel", &UpgradeSystem::maxUpgradeLevel)
        .field("EngineTXT", &UpgradeSystem::EngineTXT)
        .field("SpeedTXT", &UpgradeSystem::SpeedTXT)
        .field("BrakeTXT", &UpgradeSystem::BrakeTXT)
        .field("enginePrice", &UpgradeSystem::enginePrice)
        .field("speedPrice", &UpgradeSystem::speedPrice)
        .field("brakePrice", &UpgradeSystem::brakePrice)
        .field("enginePriceText", &UpgradeSystem::enginePriceText)
        .field("speedPriceText", &UpgradeSystem::speedPriceText)
        .field("brakePriceText", &UpgradeSystem::brakePriceText)
        .field("boxSound", &UpgradeSystem::boxSound)
        .field("Shop", &UpgradeSystem::Shop)
        .state("tMoney", &UpgradeSystem::tMoney)
        .field("upgradeMenu", &UpgradeSystem::upgradeMenu)
        .field("controlls", &UpgradeSystem::controlls)
        .op("LoadUpgrade", &UpgradeSystem::LoadUpgrade)
        .op("EngineUpgrade", &UpgradeSystem::EngineUpgrade)
        .op("SpeedUpgrade", &UpgradeSystem::SpeedUpgrade)
        .op("BrakeUpgrade", &UpgradeSystem::BrakeUpgrade)
        .op("OpenUpgrade", &UpgradeSystem::OpenUpgrade)
        .op("ToggleUpgradeMenu", &UpgradeSystem::ToggleUpgradeMenu)
        .limits([](const UpgradeSystem& c) { return c.checkLimits(); });

    // The order of cars is the car number, so inserting a template in the middle shifts the ones
    // after it. An empty list is reported by checkLimits, whereas awake just returns and leaves
    // the level's car alone.
    registry.add<ChosenCar>("ChosenCar")
        .field("cars", &ChosenCar::cars)
        .limits([](const ChosenCar& c) { return c.checkLimits(); });

    // garageSceneName starts out as "Garage" in the class, and cameraParent is the rig to be
    // switched off.
    registry.add<GarageSettings>("GarageSettings")
        .field("garageSceneName", &GarageSettings::garageSceneName)
        .field("cameraParent", &GarageSettings::cameraParent);

    // These four operation names also exist on MainUtility, but each is bound to its own type's
    // method, so changing one type leaves the other as it is.
    registry.add<PhoneMenu>("PhoneMenu")
        .op("SetTrue", &PhoneMenu::SetTrue)
        .op("SetFalse", &PhoneMenu::SetFalse)
        .op("ToggleObject", &PhoneMenu::ToggleObject)
        .op("LoadLevel", &PhoneMenu::LoadLevel);
}

// Both calls only add types and neither list repeats a type of the other.
void install(Runtime& runtime) {
    registerGarageComponents(runtime.registry());
    registerCustomiseComponents(runtime.registry());
}

}  // namespace bayline::garage
