/*
 * Cuts the searched samples into stretches of one direction, then eases a stretch by shifting its
 * inner points towards their neighbours while holding them near the searched path. Headings are
 * worked out again from the moved points, and the whole result is checked before it replaces the
 * input.
 */
#include "planner/path_smoothing.hpp"

#include <cmath>

#include "planner/plan.hpp"

namespace bayline::planner {
namespace {

constexpr int kIterations = 60;
constexpr float kKeepWeight = 0.1f;     // pull towards the searched path
constexpr float kSmoothWeight = 0.3f;   // pull towards the neighbours' midpoint
constexpr std::size_t kFixedEnds = 2;   // poses at each end that keep the stretch's end headings

}  // namespace

std::vector<RawStretch> splitByDirection(const std::vector<PathSample>& samples) {
    std::vector<RawStretch> out;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (out.empty()) {
            out.push_back({samples[i].reverse, {samples[i].pose}});
        } else if (samples[i].reverse != out.back().reverse) {
            out.push_back({samples[i].reverse, {samples[i - 1].pose, samples[i].pose}});
        } else {
            out.back().poses.push_back(samples[i].pose);
        }
    }
    // Only the first stretch can be this short, as later ones open with two poses.
    std::erase_if(out, [](const RawStretch& s) { return s.poses.size() < 2; });
    return out;
}

void smoothStretch(std::vector<Pose>& poses, bool reverse, const Obstacles& obstacles, const CarShape& car) {
    const std::size_t n = poses.size();
    if (n < 2 * kFixedEnds + 2) return;
    std::vector<glm::vec2> q(n);
    for (std::size_t i = 0; i < n; ++i) q[i] = poses[i].at;
    for (int it = 0; it < kIterations; ++it) {
        // q[i - 1] already holds this pass's value, so changes spread forward within a pass.
        for (std::size_t i = kFixedEnds; i + kFixedEnds < n; ++i)
            q[i] += kKeepWeight * (poses[i].at - q[i]) + kSmoothWeight * (q[i - 1] + q[i + 1] - 2.0f * q[i]);
    }
    std::vector<Pose> smoothed = poses;
    for (std::size_t i = kFixedEnds; i + kFixedEnds < n; ++i) {
        const glm::vec2 d = q[i + 1] - q[i - 1];
        float theta = std::atan2(d.y, d.x);
        // In reverse the car moves away from its nose, so its heading is half a turn from the
        // direction of travel.
        if (reverse) theta += kPi;
        smoothed[i] = {q[i], wrapAngle(theta)};
    }
    const float limit = car.maxCurvature() * 1.02f;
    for (std::size_t i = 1; i < n; ++i) {
        const float ds = glm::length(smoothed[i].at - smoothed[i - 1].at);
        const float turn = std::abs(wrapAngle(smoothed[i].theta - smoothed[i - 1].theta));
        // One bad step rejects the whole stretch; nearly coincident points are refused before they
        // become a divisor.
        if (ds < 1e-4f || turn / ds > limit) return;
        if (obstacles.blocks(footprintAt(car, smoothed[i]), car.margin)) return;
    }
    poses = std::move(smoothed);
}

}  // namespace bayline::planner
