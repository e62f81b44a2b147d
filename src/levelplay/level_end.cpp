#include "levelplay/level_end.hpp"

#include "ads/ad_requests.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/level_index.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/keys.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::levelplay {
namespace {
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

void LevelEnd::onTriggerEnter(Component& otherCollider) {
    if (const auto* car = vehicleController.get(); car && !slowEnoughToPark(car->currentSpeed)) return;
    if (otherCollider.gameObject().name != "Parking") return;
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

void LevelEnd::missionPassbtn() { startSequence("pass", passSequence()); }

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
    setActive(ParkingBtn, false);
    CurrentLevel = storedLevelIndex(runtime());
    const int next = CurrentLevel + 1;
    co_await wait(kPassMessageSeconds);
    getter = Getter::instance.get();   // looked up again: nothing is held across a wait
    if (getter) setActive(getter->information, false);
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
