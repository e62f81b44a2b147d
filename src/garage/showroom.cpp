/*
 * Switches the garage between its normal display and the customise view by turning scene objects
 * and two camera components on and off. No open flag is kept: view() reaches the menu through the
 * car browser, and isOpen() reads whether it is active in the hierarchy. start, Open and Close
 * hand the cameras over through driveWithOrbit, which sets the two to opposite states.
 */
#include "garage/showroom.hpp"

#include "cameras/garage_camera.hpp"
#include "cameras/my_camera.hpp"
#include "effects/runtime_edit.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::garage {

void Showroom::start() { driveWithOrbit(isOpen()); }

GameObject* Showroom::view() const {
    const VehicleSelect* browser = vehicleSelect.get();
    return browser ? browser->customizeMenu.get() : nullptr;
}

bool Showroom::isOpen() const {
    const GameObject* shown = view();
    return shown && shown->activeInHierarchy();
}

void Showroom::Open() {
    VehicleSelect* browser = vehicleSelect.get();
    if (!browser) return;
    browser->OpenCustomizeMenu();   // refuses a car the player does not own
    // OpenCustomizeMenu returns nothing, so the menu's state tells whether it was refused;
    // returning here leaves the corners and cameras as they were.
    if (!isOpen()) return;
    setActive(partsPanel, true);
    for (const auto& corner : hideWhileOpen) setActive(corner, false);
    // The target is looked up on each opening, since browsing destroys the displayed car and
    // spawns another.
    if (cameras::MyCamera* camera = orbit.get()) {
        // Round the car on show, gliding there from wherever the garage camera stood.
        camera->Rotation.targetObject.reset(runtime().findWithTag("Player"));
        camera->Rotation.Arrange = true;
    }
    driveWithOrbit(true);
}

void Showroom::Close() {
    if (effects::RuntimeEdit* editor = paintEditor.get())
        if (GameObject* panel = editor->Canvas.get(); panel && panel->activeSelf()) editor->Settings();
    if (GameObject* shown = view()) shown->setActive(false);
    setActive(partsPanel, false);
    for (const auto& corner : hideWhileOpen) setActive(corner, true);
    if (VehicleSelect* browser = vehicleSelect.get()) {
        setActive(browser->mainMenu, true);
        setActive(browser->selectButtons, true);
    }
    driveWithOrbit(false);
}

void Showroom::driveWithOrbit(bool orbiting) {
    if (cameras::MyCamera* camera = orbit.get()) camera->setEnabled(orbiting);
    if (cameras::GarageCamera* fixed = garageCamera.get()) fixed->setEnabled(!orbiting);
}

}  // namespace bayline::garage
