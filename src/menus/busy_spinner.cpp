#include "menus/busy_spinner.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/device/device.hpp"

namespace bayline::menus {

void BusySpinner::update() {
    GameObject* shown = spinner.get();
    if (!shown) return;
    const auto* device = runtime().service<device::Device>();
    const bool busy = device && device->busyIndicatorShown();
    shown->setActive(busy);
    if (!busy) return;
    // Real time: the wheel keeps turning whatever the game's time scale is. Clockwise on
    // screen is a negative turn about the normal.
    const float turn = -degreesPerSecond * runtime().time().unscaledDeltaTime;
    Transform& t = shown->transform();
    t.localRotation = t.localRotation * quatFromEuler({0.0f, 0.0f, turn});
}

}  // namespace bayline::menus
