/*
 * Each frame update() compares the target's distance from two points on the car and keeps a blink
 * sequence going for the nearer side. flashToward() decides whether a sequence has to be started;
 * flashing() then silences the other side, sets both flags and loops on its light. start() comes
 * first, since it finds the two points and turns the component off when fewer than two lights are
 * assigned.
 */
#include "vehicle/flash_light.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/light.hpp"
#include "vehicle/refusal.hpp"

namespace bayline::vehicle {
namespace {

constexpr float kOn = 1.0f;
constexpr float kOff = 0.0f;
// Indexed by Side, so the order must match kLeft = 0 and kRight = 1.
constexpr const char* kSequenceName[2] = {"LeftFlashing", "RightFlashing"};

// Depth-first: a child's whole subtree is searched before its next sibling, so with duplicate
// names the first in that order wins. The starting object itself is not tested.
GameObject* findDescendant(const GameObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        if (child->name == name) return child.get();
        if (GameObject* found = findDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> FlashLight::checkLimits() const {
    if (flashLights.size() >= 2) return {};
    return {fmt::format("flashLights needs the left and the right indicator light (has {})", flashLights.size())};
}

void FlashLight::start() {
    if (refuseMisconfigured(*this, "FlashLight", checkLimits())) {
        refused_ = true;
        return;
    }
    tLeft.reset(findDescendant(gameObject(), kLeftPointName));
    tRight.reset(findDescendant(gameObject(), kRightPointName));
}

void FlashLight::update() {
    if (refused_) return;
    if (!isActive) {
        // wasActive_ limits this to the one frame in which isActive drops, so inactive indicators
        // do not overwrite the lights' intensity on every frame.
        if (wasActive_) switchOff();
        wasActive_ = false;
        return;
    }
    wasActive_ = true;
    if (!tTarget || !tLeft || !tRight) return;

    const glm::vec3 target = tTarget->transform().position();
    distanceLeft = glm::distance(tLeft->transform().position(), target);
    distanceRight = glm::distance(tRight->transform().position(), target);
    // A target 4.2 m from the left point and 3.1 m from the right one makes the right side blink.
    if (distanceLeft > distanceRight) {
        flashToward(kRight);
    } else if (distanceLeft < distanceRight) {
        flashToward(kLeft);
    } else {
        stopSequence(kSequenceName[kLeft]);
        stopSequence(kSequenceName[kRight]);
        log::info("FlashLight", "Cancel");
    }
}

void FlashLight::SetTarget(GameObject* newTarget) { tTarget.reset(newTarget); }

Sequence FlashLight::RightFlashing() { return flashing(kRight); }

Sequence FlashLight::LeftFlashing() { return flashing(kLeft); }

void FlashLight::flashToward(Side side) {
    // update() gets here on every frame; without this test the blink would start afresh each time
    // and not get past its first dark phase.
    if (side == kRight ? fRight : fLeft) return;
    startSequence(kSequenceName[side], side == kRight ? RightFlashing() : LeftFlashing());
}

Sequence FlashLight::flashing(Side side) {
    const Side other = side == kRight ? kLeft : kRight;
    stopSequence(kSequenceName[other]);
    fRight = side == kRight;
    fLeft = side == kLeft;
    // The other side's sequence may have been stopped in its lit phase, so its light has to be put
    // out here.
    setLight(other, kOff);
    for (;;) {
        // A blink begins dark, and at a flashTime of 0.47 one full cycle takes 0.94 scaled
        // seconds.
        setLight(side, kOff);
        co_await wait(flashTime);
        setLight(side, kOn);
        co_await wait(flashTime);
    }
}

void FlashLight::setLight(Side side, float intensity) {
    // flashLights is public and can change after start() has checked its size, so the index is
    // tested at each use.
    if (static_cast<std::size_t>(side) >= flashLights.size()) return;
    if (render::Light* light = flashLights[side].get()) light->intensity = intensity;
}

// Inactive indicators are dark and forget their side, so the next activation blinks at once.
void FlashLight::switchOff() {
    stopSequence(kSequenceName[kLeft]);
    stopSequence(kSequenceName[kRight]);
    fLeft = fRight = false;
    setLight(kLeft, kOff);
    setLight(kRight, kOff);
}

}  // namespace bayline::vehicle
