/*
 * Makes the menu components known to the registry, so that scene files can name them and set their
 * values. install passes the runtime's registry to registerMenuComponents, which adds the types
 * one by one with their members. The strings are the names used from outside the code and the
 * member pointers tie them to the classes, so a member can be renamed freely while a changed
 * string must also change in the data that uses it.
 */
#include "menus/preview_framing.hpp"
#include "menus/menus_module.hpp"

#include "menus/busy_spinner.hpp"
#include "menus/buttons.hpp"
#include "menus/hide_on_last_level.hpp"
#include "menus/level_card.hpp"
#include "menus/level_loader.hpp"
#include "menus/loading.hpp"
#include "menus/main_menu.hpp"
#include "menus/main_menu2.hpp"
#include "menus/on_call_check.hpp"
#include "menus/on_level_selection.hpp"
#include "menus/panel_switch.hpp"
#include "menus/quit.hpp"
#include "menus/stored_choice_mark.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/animator.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::menus {

void registerMenuComponents(Registry& registry) {
    registry.add<PreviewFraming>("PreviewFraming")
        .field("carousel", &PreviewFraming::carousel)
        .field("pitch", &PreviewFraming::pitch)
        .field("margin", &PreviewFraming::margin)
        .field("shiftRight", &PreviewFraming::shiftRight)
        .field("damping", &PreviewFraming::damping);
    // CurrentLevel is state and not a field because start takes it from the stored index, which
    // would overwrite a value set in the scene. The limits call checkLimits, which wants an entry
    // per level in five of the lists and at least one car colour.
    registry.add<onLevelSelection>("onLevelSelection")
        .state("CurrentLevel", &onLevelSelection::CurrentLevel)
        .field("LevelBtn", &onLevelSelection::LevelBtn)
        .field("LockImg", &onLevelSelection::LockImg)
        .field("source", &onLevelSelection::source)
        .field("LoadingScreen", &onLevelSelection::LoadingScreen)
        .field("levels", &onLevelSelection::levels)
        .field("levelsEnv", &onLevelSelection::levelsEnv)
        .field("levelText", &onLevelSelection::levelText)
        .field("carColors", &onLevelSelection::carColors)
        .field("carBody", &onLevelSelection::carBody)
        .field("car", &onLevelSelection::car)
        .field("carPositions", &onLevelSelection::carPositions)
        .field("menu", &onLevelSelection::menu)
        .op("nextLevel", &onLevelSelection::nextLevel)
        .op("prevLevel", &onLevelSelection::prevLevel)
        .op("slectColor", &onLevelSelection::slectColor)
        .op("Play", &onLevelSelection::Play)
        .op("onClickLevel", &onLevelSelection::onClickLevel)
        .op("LevelCheck", &onLevelSelection::LevelCheck)
        .limits([](const onLevelSelection& c) { return c.checkLimits(); });

    // The percentage is private in Loading; naming it here works because that class declares this
    // function a friend.
    registry.add<Loading>("Loading")
        .field("m_Text", &Loading::m_Text)
        .field("bar", &Loading::bar)
        .state("intgr", &Loading::intgr);
    // The order of this list matters: the stored level index picks its layout by position.
    registry.add<LevelLoader>("LevelLoader").field("Levels", &LevelLoader::Levels);

    // The field called Loading is the overlay object that LoadLevel shows, not the Loading
    // component registered above.
    registry.add<MainMenu>("MainMenu")
        .field("Loading", &MainMenu::Loading)
        .op("LoadLevel", &MainMenu::LoadLevel)
        .op("Exit", &MainMenu::Exit);
    // The coin field stays registered for scene data that sets it, although the component's code
    // does not use it. The toSettings operation and the animator flag of the same name are
    // separate strings, so renaming one leaves the other as it was.
    registry.add<MainMenu2>("MainMenu2")
        .field("clip", &MainMenu2::clip)
        .field("source", &MainMenu2::source)
        .field("coin", &MainMenu2::coin)
        .field("anim", &MainMenu2::anim)
        .op("toSettings", &MainMenu2::toSettings)
        .op("toMainMenu", &MainMenu2::toMainMenu);
    registry.add<Quit>("Quit")
        .field("QuitPanel", &Quit::QuitPanel)
        .field("SettingsPanel", &Quit::SettingsPanel)
        .op("onQuit", &Quit::onQuit);
    registry.add<onCallCheck>("onCallCheck")
        .field("MainPanel", &onCallCheck::MainPanel)
        .field("LevelSelection", &onCallCheck::LevelSelection)
        .field("PausePanel", &onCallCheck::PausePanel);
    // Start already connects Onclick to the button on the same object; the operation makes it
    // callable by name as well.
    registry.add<Buttons>("Buttons")
        .field("Mat", &Buttons::Mat)
        .field("PaintObject", &Buttons::PaintObject)
        .op("Onclick", &Buttons::Onclick);

    registry.add<PanelSwitch>("PanelSwitch").op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
    // A positive speed turns the wheel clockwise, as update negates it. The default of 300 degrees
    // per second makes a full turn in 1.2 seconds.
    registry.add<BusySpinner>("BusySpinner")
        .field("spinner", &BusySpinner::spinner)
        .field("degreesPerSecond", &BusySpinner::degreesPerSecond);
    // The index counts from 0, so the card of the first level has 0. unaidedText is passed to
    // setLabel in the place where the title passes its LEVEL_NAME key.
    registry.add<LevelCard>("LevelCard")
        .field("index", &LevelCard::index)
        .field("title", &LevelCard::title)
        .field("description", &LevelCard::description)
        .field("details", &LevelCard::details)
        .field("difficultyBar", &LevelCard::difficultyBar)
        .field("unaided", &LevelCard::unaided)
        .field("unaidedText", &LevelCard::unaidedText);
    // Needs no fields: it finds the level manager by itself when it is enabled.
    registry.add<HideOnLastLevel>("HideOnLastLevel");
    registry.add<StoredChoiceMark>("StoredChoiceMark").field("key", &StoredChoiceMark::key).field("marks", &StoredChoiceMark::marks);
}

// Has to run before a scene that uses these types is loaded.
void install(Runtime& runtime) { registerMenuComponents(runtime.registry()); }

}  // namespace bayline::menus
