/*
 * Decides when the car counts as parked and carries out the win. Trigger callbacks keep the set of
 * detector posts inside the bay; speed is judged when the last one comes in, heading then and on
 * later stays until it fits. Acceptance sets End, shows the park button and turns on the brake
 * that lateUpdate applies. The button starts a timed sequence that opens the success panel and
 * unlocks the following level.
 */
#include "levelplay/level_end.hpp"

#include <cmath>

#include "ads/ad_requests.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/level_index.hpp"
#include "levelplay/on_colision.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/keys.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::levelplay {
namespace {
// Null when either the object or its audio source is missing, so callers need a single test.
audio::AudioSource* sourceOf(const Ref<GameObject>& o) { return o ? o->getComponent<audio::AudioSource>() : nullptr; }
}  // namespace

Ref<LevelEnd> LevelEnd::instance;

void LevelEnd::awake() {
    if (!instance) instance.reset(this);
}

void LevelEnd::start() {
    Runtime& rt = runtime();
    PauseBtn.reset(rt.findWithTag("pauseBtn"));
    LevelEndSound.reset(rt.findWithTag("Sound1"));
    Controls.reset(rt.findWithTag("Controls"));
    player.reset(rt.findWithTag("Player"));
    if (GameObject* car = player.get()) vehicleController.reset(car->getComponent<vehicle::VehicleController2017>());
}

void LevelEnd::lateUpdate() {
    if (!applybrake) return;
    if (auto* car = vehicle::VehicleController2017::instance.get()) car->LevelBarake();
}

bool LevelEnd::levelLost() const { return levelIsLost(const_cast<LevelEnd*>(this)->runtime()); }

// Looks at the active trigger colliders on the post's own object, so the posts must all be
// components of one object. Disabled and non-trigger colliders are not waited for; with three of
// four posts in the set the result is false.
bool LevelEnd::detectorInside(const Component& post) const {
    for (const auto& c : post.gameObject().components()) {
        const auto* collider = dynamic_cast<const physics::Collider*>(c.get());
        if (collider && collider->isTrigger && collider->isActiveAndEnabled() && !postsInside_.contains(collider)) return false;
    }
    return true;
}

void LevelEnd::onTriggerEnter(Component& otherCollider) {
    if (otherCollider.gameObject().name != "Parking") return;
    // Recorded before the test below, which must count the post that has just entered.
    postsInside_.insert(&otherCollider);
    if (!detectorInside(otherCollider)) return;
    // The detector has just come wholly inside: this is the bay entry.
    const auto* car = vehicleController.get();
    // Speed is judged at this moment only: a car entering at 12 that slows to 5 inside stays
    // refused until a post leaves and returns. Without a vehicle controller the entry counts as
    // slow.
    slowEntry_ = !car || slowEnoughToPark(car->currentSpeed);
    tryAccept(otherCollider);
}

void LevelEnd::onTriggerStay(Component& otherCollider) {
    // Gives a slow but crooked car another try as it straightens. tryAccept repeats the first two
    // tests because onTriggerEnter calls it without them.
    if (slowEntry_ && !End && otherCollider.gameObject().name == "Parking") tryAccept(otherCollider);
}

void LevelEnd::onTriggerExit(Component& otherCollider) {
    // One post leaving is enough to cancel the entry, so the speed is judged afresh when the
    // detector is next wholly inside.
    if (postsInside_.erase(&otherCollider) > 0) slowEntry_ = false;
}

bool LevelEnd::headingFits(glm::vec2 carForward, glm::vec2 bayForward) const {
    // A vector this short has no usable direction, and normalizing a zero one would give no valid
    // number.
    if (glm::length(carForward) < 1e-4f || glm::length(bayForward) < 1e-4f) return false;
    float cosine = glm::dot(glm::normalize(carForward), glm::normalize(bayForward));
    // Lets the car lie either way round. At 175 degrees off, the cosine is about -0.996; its
    // absolute value passes the 10 degree limit of about 0.985, while the signed value fails when
    // mustFaceBayHeading is set.
    if (!mustFaceBayHeading) cosine = std::abs(cosine);
    return cosine >= std::cos(glm::radians(maxHeadingError));
}

void LevelEnd::tryAccept(const Component& post) {
    if (End || !slowEntry_ || levelLost()) return;
    // Height is dropped, so pitch on a slope is not counted as heading error.
    const auto ground = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    if (!headingFits(ground(post.transform().forward()), ground(transform().forward()))) return;
    accept();
}

void LevelEnd::accept() {
    // Ends further acceptance: tryAccept and onTriggerStay both test this flag, so the sound and
    // the button swap happen once.
    End = true;
    if (GameObject* marking = gameObject().parent()) {
        if (auto* renderer = marking->getComponent<render::MeshRenderer>()) renderer->setMaterial(green);
    }
    setActive(PauseBtn, false);
    setActive(ParkingBtn, true);
    setActive(Controls, false);
    applybrake = true;
    if (runtime().prefs().getInt(state::keys::Sound) == state::kOn) {
        if (auto* source = sourceOf(LevelEndSound)) source->play();
    }
}

void LevelEnd::missionPassbtn() {
    if (levelLost()) return;   // a lost level cannot be won
    startSequence("pass", passSequence());
}

Sequence LevelEnd::passSequence() {
    PrefStore& prefs = runtime().prefs();
    Getter* getter = Getter::instance.get();
    setActive(PauseBtn, false);
    if (getter) setActive(getter->information, true);
    if (prefs.getInt(state::keys::Sound) == state::kOn) {
        if (auto* source = sourceOf(LevelEndSound)) {
            source->setClip(getter ? getter->handbrake : nullptr);
            source->play();
        }
    }
    // Hidden before the wait, so the button is not there to be pressed again while the message
    // shows.
    setActive(ParkingBtn, false);
    CurrentLevel = storedLevelIndex(runtime());
    const int next = CurrentLevel + 1;
    co_await wait(kPassMessageSeconds);
    getter = Getter::instance.get();   // looked up again: nothing is held across a wait
    if (getter) setActive(getter->information, false);
    // A panel that is already open gets no second round of ads. The unlock below is outside this
    // test and does not depend on the panel.
    if (GameObject* panel = Missionpasspanel.get(); panel && !panel->activeSelf()) {
        ads::showBanner();
        ads::showSequence(3);
        panel->setActive(true);
    }
    prefs.setInt(state::keys::level(next), state::kOn);
}

void ParkCar::ParkCarBtn() {
    if (LevelEnd* bay = LevelEnd::instance.get()) bay->missionPassbtn();
}

}  // namespace bayline::levelplay
