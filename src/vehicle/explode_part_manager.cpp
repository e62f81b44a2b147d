/*
 * A key release flips the direction and restarts one named sequence, which moves a progress value
 * in seconds; the eased share of the glide then goes to each part. awake() collects the parts and
 * start() checks the glide time, so update() does nothing when that check refused the component.
 * Progress is kept in the component, not in the sequence, so a new glide carries on from where the
 * last one stood.
 */
#include "vehicle/explode_part_manager.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "vehicle/explode_part.hpp"
#include "vehicle/refusal.hpp"

namespace bayline::vehicle {

namespace {
constexpr const char* kGlide = "PlayExplodeAnimation";
}

void ExplodePartManager::awake() {
    m_animationProgress = 0.0f;
    // Reverse at progress 0 is the assembled rest state, so the first key release flips to Forward
    // and explodes the model.
    m_currentDirection = AnimationDirection::Reverse;
    m_explodeParts.clear();
    for (ExplodePart* part : gameObject().getComponentsInChildren<ExplodePart>(true)) m_explodeParts.emplace_back(part);
}

// Returns the complaints, none when the time is usable. Testing for "above 0" also refuses NaN,
// which a test for "0 or below" would let through.
std::vector<std::string> ExplodePartManager::checkLimits() const {
    // A glide of no length would divide the progress by zero.
    if (m_animationTime > 0.0f) return {};
    return {fmt::format("m_animationTime must be greater than 0 (found {})", m_animationTime)};
}

void ExplodePartManager::start() { refused_ = refuseMisconfigured(*this, "ExplodePartManager", checkLimits()); }

void ExplodePartManager::update() {
    if (refused_) return;
    const input::Input* keys = runtime().service<input::Input>();
    if (!keys || !keys->getKeyUp(m_key)) return;
    m_currentDirection =
        m_currentDirection == AnimationDirection::Forward ? AnimationDirection::Reverse : AnimationDirection::Forward;
    // The running glide is stopped first, so that two of them never move m_animationProgress in
    // the same frame.
    stopSequence(kGlide);
    startSequence(kGlide, PlayExplodeAnimation());
}

void ExplodePartManager::ApplyExplodeOffset(float offset) {
    for (const auto& part : m_explodeParts)
        if (part) part->ApplyExplodeOffset(offset);
}

float ExplodePartManager::EaseInOutSine(float value) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * value) - 1.0f);
}

// With m_animationTime 2 and progress 0.5 the share is 0.25, which the ease turns into an offset
// of about 0.146.
void ExplodePartManager::applyProgress() { ApplyExplodeOffset(EaseInOutSine(m_animationProgress / m_animationTime)); }

Sequence ExplodePartManager::PlayExplodeAnimation() {
    applyProgress();
    co_await nextFrame();
    for (;;) {
        const float dt = runtime().time().deltaTime;
        m_animationProgress += m_currentDirection == AnimationDirection::Forward ? dt : -dt;
        if (m_animationProgress <= 0.0f || m_animationProgress >= m_animationTime) {
            // At time 1, progress 0.95 and a frame of 0.1 s the sum of 1.05 is cut to 1, so the
            // glide ends exactly on the pose and the way back starts without a delay.
            m_animationProgress = std::clamp(m_animationProgress, 0.0f, m_animationTime);
            applyProgress();
            co_return;
        }
        applyProgress();
        co_await nextFrame();
    }
}

}  // namespace bayline::vehicle
