/*
 * Turns a contact with the player's car into one hit on the parking manager and, at the fourth,
 * into a failed attempt. Start finds the manager, a contact updates its count, sounds and label,
 * and two sequences run on from there: one blinks the lights, the other ends the cool-down. Each
 * obstacle car has its own cool-down, but the count is the manager's.
 */
#include "challenge/collision_item_car.hpp"

#include <string>

#include "challenge/parking_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/contact.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::challenge {

void CollisionItemCar::start() {
    GameObject* holder = runtime().findWithTag("Manager");
    triggerManager.reset(holder ? holder->getComponent<ParkingManager>() : nullptr);
}

void CollisionItemCar::onCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject.get();
    if (CanCollid || !other || other->tag != "Player") return;
    ParkingManager* manager = triggerManager.get();
    if (!manager || manager->attemptOver()) return;   // the attempt has ended: the hit is nothing
    manager->CollisionCount += 1;
    PrefStore& prefs = runtime().prefs();
    prefs.setInt(state::keys::TotalCollisions, prefs.getInt(state::keys::TotalCollisions) + 1);
    if (audio::AudioSource* alarm = manager->AlarmSound.get()) alarm->play();
    startSequence("alarm", alarmLights());
    if (auto* own = getComponent<audio::AudioSource>()) own->play();
    CanCollid = true;
    startSequence("coolDown", coolDown());
    if (ui::Text* count = manager->CollistionCountText.get()) count->text = std::to_string(manager->CollisionCount);
    if (manager->CollisionCount >= ParkingManager::kFailingHit) {
        // The manager shows the panel and records the failure itself, so this has to come before
        // it is destroyed.
        manager->obstacleFailure();
        runtime().destroy(*manager);
    }
}

Sequence CollisionItemCar::alarmLights() {
    // The loop has no end of its own. Each pass flips the lights once, so a full on-off cycle
    // takes twice AlarmDelay, 2 seconds at the default.
    for (;;) {
        for (const auto& light : AlarmLights)
            if (render::Light* l = light.get()) l->setEnabled(!l->enabled());
        co_await wait(AlarmDelay);
    }
}

Sequence CollisionItemCar::coolDown() {
    co_await wait(kCoolDownSeconds);
    CanCollid = false;
}

}  // namespace bayline::challenge
