/*
 * Leads the player along a row of markers and animates them. CheckpointManager shows one marker
 * and points the player's FlashLight at it; a Checkpoint finds its manager among its parents and,
 * when the player drives in, calls NextCheckpoint, which moves both on. Marker height has two
 * parts: pulse picks a target size and easeHeight moves the scale towards it each frame. Road
 * indicators change their material's alpha independently of the route.
 */
#include "levelplay/checkpoints.hpp"

#include <glm/glm.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "vehicle/flash_light.hpp"

namespace bayline::levelplay {

void CheckpointManager::showOnly(int index) {
    for (auto& marker : checkpoints)
        setActive(marker, false);
    if (index >= 0 && index < static_cast<int>(checkpoints.size())) setActive(checkpoints[index], true);
}

void CheckpointManager::start() { startSequence("findIndicators", findIndicators()); }

Sequence CheckpointManager::findIndicators() {
    showOnly(0);
    co_await endOfFrame();
    GameObject* player = runtime().findWithTag("Player");
    if (!player) co_return;
    // fLight is empty until this point, and stays so without a player or a FlashLight;
    // NextCheckpoint then moves the markers alone.
    fLight.reset(player->getComponent<vehicle::FlashLight>());
    vehicle::FlashLight* light = fLight.get();
    if (!light) co_return;
    // Reads the current index rather than 0, as NextCheckpoint may have run during the wait.
    if (currentCheckpoint >= 0 && currentCheckpoint < static_cast<int>(checkpoints.size()))
        light->tTarget = checkpoints[currentCheckpoint];
    light->isActive = true;
}

// Past the last marker none is shown, and the light keeps its last target.
void CheckpointManager::NextCheckpoint() {
    ++currentCheckpoint;
    showOnly(-1);
    if (currentCheckpoint < static_cast<int>(checkpoints.size())) {
        showOnly(currentCheckpoint);
        if (vehicle::FlashLight* light = fLight.get()) light->tTarget = checkpoints[currentCheckpoint];
    }
}

void Checkpoint::awake() {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* m = o->getComponent<CheckpointManager>()) {
            man.reset(m);
            break;
        }
}

void Checkpoint::start() {
    // The target starts at the present height, so the marker keeps its size until the first pulse.
    sizeTemp = transform().localScale.y;
    easeHeight();
    started_ = true;
    startSequence("pulse", pulse());
}

void Checkpoint::onEnable() {
    // Does nothing before start has run: start begins the pulse itself, and a second one would
    // flip state twice as often.
    if (started_) startSequence("pulse", pulse());
}

void Checkpoint::update() { easeHeight(); }

void Checkpoint::easeHeight() {
    glm::vec3& scale = transform().localScale;
    // A long frame (0.25 s at the default speed) would otherwise ease past the target,
    // below the ground on the way down.
    const float fraction = glm::clamp(runtime().time().deltaTime * speed, 0.0f, 1.0f);
    // At speed 7 and a frame of 0.02 s the fraction is 0.14: from 1.4 towards 4 the first step
    // adds 0.364.
    scale.y = glm::mix(scale.y, sizeTemp, fraction);
}

Sequence Checkpoint::pulse() {
    while (true) {
        co_await wait(delayTime);
        state = !state;
        sizeTemp = state ? maxSize : minSize;
    }
}

void Checkpoint::onTriggerEnter(Component& otherCollider) {
    if (otherCollider.gameObject().tag != "Player") return;
    if (CheckpointManager* m = man.get()) m->NextCheckpoint();
    // Hides the marker even when it found no manager to do so.
    gameObject().setActive(false);
}

void roadindicator::update() {
    // A fade only ends once scaled time has run through it: while paused none would end,
    // so a fade started on every paused frame would pile up without limit.
    if (runtime().time().deltaTime <= 0.0f) return;
    FadeTo(change ? 1.0f : 0.0f, kFadeSeconds);
}

void roadindicator::FadeTo(float aValue, float aTime) { startSequence(fade(aValue, aTime)); }

Sequence roadindicator::fade(float aValue, float aTime) {
    auto* renderer = gameObject().getComponent<render::MeshRenderer>();
    auto material = renderer ? renderer->material() : nullptr;
    if (!material) co_return;
    const float startAlpha = material->color().a;
    for (float t = 1.0f; t > 0.0f; t -= runtime().time().deltaTime / aTime) {
        material->setColor(Color{1.0f, 1.0f, 1.0f, glm::mix(startAlpha, aValue, t)});
        co_await nextFrame();
    }
    change = !change;
}

}  // namespace bayline::levelplay
