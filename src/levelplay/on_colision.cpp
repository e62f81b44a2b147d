/*
 * Handles what a collision costs. For the car, a hit brakes it, drops a marker, plays a sound,
 * starts a blink and takes one from the crash count in Getter; the level is then either still open
 * or lost, and a loss runs a timed sequence that ends with the failed panel. The waiting parts run
 * as sequences beside update(), and they meet only in shared flags. A second component freezes an
 * animated object that is hit and lets it creep on after a first hit.
 */
#include "levelplay/on_colision.hpp"

#include <algorithm>

#include <string>

#include "ads/ad_requests.hpp"
#include "i18n/labels.hpp"
#include "levelplay/getter.hpp"
#include "levelplay/level_index.hpp"
#include "levelplay/level_end.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/contact.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/core/transform.hpp"
#include "platform/device/device.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::levelplay {
namespace {
void brakeCar() {
    if (auto* car = vehicle::VehicleController2017::instance.get()) car->Brake();
}
}  // namespace

Ref<carcrash> carcrash::instance;
Ref<OnColision> OnColision::instance;

render::MeshRenderer* OnColision::bodyRenderer() const {
    if (auto* own = gameObject().getComponent<render::MeshRenderer>()) return own;
    return gameObject().getComponentInChildren<render::MeshRenderer>(true);
}

// Runs at start and after each counted hit. With the label, the counter or the text unset it does
// nothing.
void OnColision::showLabel() {
    const carcrash* label = carCrash.get();
    const Getter* g = getter.get();
    if (label && g) {
        if (ui::Text* text = label->crashcount.get()) text->text = std::to_string(g->crashcount);
    }
}

void OnColision::start() {
    showLabel();
    Runtime& rt = runtime();
    PauseBtn.reset(rt.findWithTag("pauseBtn"));
    LevelFailedSound.reset(rt.findWithTag("Sound"));
    Camera.reset(rt.findWithTag("MainCamera"));
    // Seconds between two material swaps in blink(). It replaces a value set in the scene.
    speed = 0.5f;
    // The renderer's own material, so the paint chosen at level start stays on it.
    if (auto* renderer = bodyRenderer()) orignal = renderer->material();
}

void OnColision::update() {
    // The last swap in blink() can leave the red material on, so the original is put back here
    // once the blink time is over.
    if (!offblinking) return;
    if (auto* renderer = bodyRenderer(); renderer && renderer->sharedMaterial() != orignal) renderer->setMaterial(orignal);
}

void OnColision::onCollisionEnter(const Collision& collision) {
    // One crash can report several contacts, and the cool-down makes them cost a single hit.
    if (incolision || gameOver) return;
    startSequence("coolDown", coolDown());
    if (auto* device = runtime().service<device::Device>()) device->vibrate();
    brakeCar();
    dropMarker(collision);
    if (GameObject* sound = LevelFailedSound.get()) {
        if (auto* source = sound->getComponent<audio::AudioSource>()) source->play();
    }
    colided = true;
    startSequence("blink", blink());
    startSequence("blinkStop", blinkStop());

    Getter* g = getter.get();
    // Without a counter the hit still brakes, marks and blinks, but it cannot lose the level.
    if (!g) return;
    g->crashcount -= 1;
    showLabel();
    const int level = storedLevelIndex(runtime());
    // Both conditions must hold to play on. On a lenient level a count of 3 survives two hits and
    // is lost on the third; past kLastLenientLevel the first hit loses.
    if (g->crashcount > 0 && level <= kLastLenientLevel) return;

    incolision = true;
    // The running cool-down sets incolision back to false, so this flag is what keeps later hits
    // out for good.
    gameOver = true;
    setActive(PauseBtn, false);   // a lost level cannot be paused back into play
    brakeCar();
    if (auto* input = vehicle::InputSystem::instance.get(); input && input->reversing) input->reversing = false;
    startSequence("failure", failure());
}

void OnColision::dropMarker(const Collision& collision) {
    // Removes a marker that is still showing, so a quick second hit does not leave two.
    if (GameObject* previous = plane.get(); previous && previous->activeInHierarchy()) runtime().destroy(*previous);
    if (!StopSign) return;
    const glm::vec3 body = transform().position();
    const glm::vec3 contact = collision.contacts.empty() ? body : collision.contacts.front().point;
    auto marker = runtime().instantiate(StopSign->name);
    if (!marker) {
        log::error("levels", "impact marker: {}", marker.error());
        return;
    }
    GameObject* sign = marker.value();
    // Takes x and z from the contact but the height from the car's body, so a contact high on a
    // wall does not lift the marker. Without contacts it stands at the body's own x and z.
    sign->transform().setPosition({contact.x, body.y + kMarkerHeight, contact.z});
    sign->transform().setRotation(quatFromEuler({90.0f, 0.0f, -90.0f}));
    plane.reset(sign);
    runtime().destroy(*sign, kMarkerSeconds);
}

Sequence OnColision::coolDown() {
    incolision = true;
    co_await wait(kCoolDownSeconds);
    incolision = false;
}

Sequence OnColision::blink() {
    while (true) {
        co_await wait(speed);
        if (auto* renderer = bodyRenderer()) {
            // redmat picks the material and is then flipped, so red and the original alternate.
            renderer->setMaterial(redmat ? red : orignal);
            redmat = !redmat;
        }
        if (offblinking) co_return;
    }
}

Sequence OnColision::blinkStop() {
    co_await wait(kBlinkSeconds);
    offblinking = true;
}

Sequence OnColision::failure() {
    if (LevelEnd* bay = LevelEnd::instance.get()) setActive(bay->Controls, false);
    // Looks the panel up afresh at each use, because the getter may be gone after a wait.
    auto panel = [] { return Getter::instance ? Getter::instance->information : Ref<GameObject>(); };
    if (GameObject* info = panel().get()) {
        i18n::setLabel(info->getComponentInChildren<ui::Text>(true), "LEVEL_FAILED");
    }
    co_await wait(kFailMessageSeconds);
    setActive(panel(), true);
    co_await wait(kFailMessageSeconds);
    setActive(panel(), false);
    // The flag limits the ad requests to one round for this component.
    if (!showAds) {
        showAds = true;
        ads::showBanner();
        ads::showSequence(2);
    }
    setActive(MissionFailedPanel, true);
}

bool levelIsLost(Runtime& runtime) {
    const auto cars = runtime.findObjectsOfType<OnColision>();
    // With no such component in the scene the result is false.
    return std::any_of(cars.begin(), cars.end(), [](const OnColision* c) { return c->levelLost(); });
}

// Searches this object first, then its parents upwards, since the collider may sit below the
// animated object.
Animator* stoponcolision::nearestAnimator() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* a = o->getComponent<Animator>()) return a;
    return nullptr;
}

void stoponcolision::onCollisionEnter(const Collision&) {
    ++count;
    if (Animator* a = nearestAnimator()) a->speed = 0.0f;
    // Only the first hit starts a resume. A second one, during the wait or after it, raises count
    // to 2 and the animation stays at speed 0.
    if (count == 1) startSequence("resume", resume());
}

Sequence stoponcolision::resume() {
    co_await wait(kResumeSeconds);
    if (count != 1) co_return;   // hit again meanwhile: it stays frozen
    if (Animator* a = nearestAnimator()) a->speed = kCreepSpeed;
}

}  // namespace bayline::levelplay
