/*
 * Solves the four turn-straight-turn combinations in closed form. forwardShots() divides distances
 * by the radius, so angles equal arc lengths while solving, then scales each segment back. A
 * combination whose squared straight length is negative has no solution and is left out. The
 * radius must be positive.
 */
#include "planner/dubins.hpp"

#include <algorithm>
#include <cmath>

namespace bayline::planner {
namespace {

// The angle brought into [0, 2 pi).
float turnOf(float a) {
    // fmod keeps the sign of its argument, so -pi/2 stays negative and is lifted to 3 pi/2.
    const float t = std::fmod(a, 2.0f * kPi);
    return t < 0.0f ? t + 2.0f * kPi : t;
}

}  // namespace

// On the unit circle, with the goal `d` away along the line from the start and the start's
// and goal's headings `a` and `b` measured from that line.
std::vector<Shot> forwardShots(const Pose& from, const Pose& to, float radius) {
    const glm::vec2 delta = (to.at - from.at) / radius;
    const float d = glm::length(delta);
    const float line = std::atan2(delta.y, delta.x);
    const float a = turnOf(from.theta - line), b = turnOf(to.theta - line);
    const float sa = std::sin(a), sb = std::sin(b), ca = std::cos(a), cb = std::cos(b), cab = std::cos(a - b);
    std::vector<Shot> out;
    auto add = [&](Turn first, Turn last, float t, float p, float q) {
        // A negative turn becomes the long way round in the same direction, since the car cannot
        // reverse.
        out.push_back({{{first, turnOf(t) * radius}, {Turn::Straight, p * radius}, {last, turnOf(q) * radius}}});
    };
    if (const float p2 = 2.0f + d * d - 2.0f * cab + 2.0f * d * (sa - sb); p2 >= 0.0f) {
        // The heading of the straight, measured from the line. With d = 4 and both headings 0 it
        // is 0 and p2 is 16, leaving a plain straight of 4 radii.
        const float tmp = std::atan2(cb - ca, d + sa - sb);
        add(Turn::Left, Turn::Left, tmp - a, std::sqrt(p2), b - tmp);
    }
    if (const float p2 = 2.0f + d * d - 2.0f * cab + 2.0f * d * (sb - sa); p2 >= 0.0f) {
        const float tmp = std::atan2(ca - cb, d - sa + sb);
        // Right turns lower the heading, so the differences swap sign.
        add(Turn::Right, Turn::Right, a - tmp, std::sqrt(p2), tmp - b);
    }
    if (const float p2 = -2.0f + d * d + 2.0f * cab + 2.0f * d * (sa + sb); p2 >= 0.0f) {
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
        add(Turn::Left, Turn::Right, tmp - a, p, tmp - b);
    }
    if (const float p2 = d * d - 2.0f + 2.0f * cab - 2.0f * d * (sa + sb); p2 >= 0.0f) {
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
        add(Turn::Right, Turn::Left, a - tmp, p, b - tmp);
    }
    for (Shot& shot : out) std::erase_if(shot.segments, [](const ShotSegment& seg) { return seg.length < 1e-4f; });
    std::sort(out.begin(), out.end(), [](const Shot& x, const Shot& y) { return x.length() < y.length(); });
    return out;
}

}  // namespace bayline::planner
