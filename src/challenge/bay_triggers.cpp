/*
 * Turns trigger callbacks into flags on a ParkingManager. Bay volumes raise their flag on stay
 * callbacks and clear it on exit, while the markers act on entry and exit alone. Without a manager
 * neither does anything.
 */
#include "challenge/bay_triggers.hpp"

#include "challenge/parking_manager.hpp"
#include "platform/core/game_object.hpp"

namespace bayline::challenge {

// Setting the flag on stay matters when car and trailer share a volume: if one leaves and clears
// it, the other's next stay callback raises it again.
void ParkingTrigger::onTriggerStay(Component& otherCollider) {
    if (countsForBay(otherCollider.gameObject().tag)) setFlag(true);
}

void ParkingTrigger::onTriggerExit(Component& otherCollider) {
    if (countsForBay(otherCollider.gameObject().tag)) setFlag(false);
}

void ParkingTrigger::setFlag(bool inside) {
    ParkingManager* m = tManager.get();
    if (!m) return;
    switch (tNum) {
        case 1: m->t0 = inside; break;
        case 2: m->t1 = inside; break;
        case 3: m->t2 = inside; break;
        case 4: m->t3 = inside; break;
        default: break;
    }
}

void TriggerFrontBack::onTriggerEnter(Component& otherCollider) { setFlag(otherCollider, true); }

void TriggerFrontBack::onTriggerExit(Component& otherCollider) { setFlag(otherCollider, false); }

void TriggerFrontBack::setFlag(const Component& otherCollider, bool inside) {
    ParkingManager* m = manager.get();
    if (!m) return;
    const std::string& tag = otherCollider.gameObject().tag;
    // The collider's tag must agree with the marker's type, so the car's tail in the front marker
    // changes nothing.
    if (triggerType == TriggerType::Front && tag == "Front") m->tFront = inside;
    if (triggerType == TriggerType::Back && tag == "Back") m->tBack = inside;
}

}  // namespace bayline::challenge
