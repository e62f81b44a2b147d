/*
 * Solves three closed-form words on a unit circle and turns the answers into signed segments in
 * metres. collectShots moves the goal into the start's frame; the Collector runs each word on
 * flipped and mirrored copies of that goal and undoes the change in the turns and signs it stores.
 * The same pass either fills a list or keeps just the smallest length, depending on which pointer
 * the Collector holds. sampleShot and ShotPoses turn a shot back into poses and need the radius it
 * was built with.
 */
#include "planner/reeds_shepp.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace bayline::planner {
namespace {

// Lets a length that rounding pushed just below zero still count as zero. On a 5 m circle 1e-5 rad
// is 0.05 mm, which add then drops as too short.
constexpr float kEps = 1e-5f;

void polar(float x, float y, float& r, float& theta) {
    r = std::sqrt(x * x + y * y);
    theta = std::atan2(y, x);
}

// The words on a unit circle from the origin facing +x to (x, y, phi); t, u, v are the
// segments' lengths (radians on the curves).

// Left, straight, left.
bool lsl(float x, float y, float phi, float& t, float& u, float& v) {
    // The left circles are centred at (0, 1) and (x - sin phi, y + cos phi). The straight runs
    // parallel to the line between the centres, so their distance is u and the line's angle is t.
    polar(x - std::sin(phi), y - 1.0f + std::cos(phi), u, t);
    if (t < -kEps) return false;
    v = wrapAngle(phi - t);
    return v >= -kEps;
}

// Left, straight, right.
bool lsr(float x, float y, float phi, float& t, float& u, float& v) {
    float r1 = 0.0f, t1 = 0.0f;
    polar(x + std::sin(phi), y - 1.0f - std::cos(phi), r1, t1);
    r1 *= r1;
    // The straight crosses over between two circles turning opposite ways, which needs centres at
    // least two radii apart. Centres 2.5 apart give 6.25 - 4, so u = 1.5.
    if (r1 < 4.0f) return false;
    u = std::sqrt(r1 - 4.0f);
    const float theta = std::atan2(2.0f, u);
    t = wrapAngle(t1 + theta);
    v = wrapAngle(t - phi);
    return t >= -kEps && v >= -kEps;
}

// Left, right in the other direction, left.
bool lrl(float x, float y, float phi, float& t, float& u, float& v) {
    const float xi = x - std::sin(phi);
    const float eta = y - 1.0f + std::cos(phi);
    float r = 0.0f, theta = 0.0f;
    polar(xi, eta, r, theta);
    if (r > 4.0f) return false;
    // The test above keeps the argument of asin at or below 1. Centres 2 apart give -2 asin(0.5),
    // about -1.05 rad; v is not checked and may have either sign.
    u = -2.0f * std::asin(0.25f * r);
    t = wrapAngle(theta + 0.5f * u + kPi);
    v = wrapAngle(phi - t + u);
    return t >= -kEps && u <= kEps;
}

using Word = bool (*)(float, float, float, float&, float&, float&);

struct Collector {
    std::vector<Shot>* out;       // every shot, when given
    float* shortest;              // else the shortest shot's length
    float radius;

    void add(Turn a, Turn b, Turn c, float t, float u, float v) {
        // On the unit circle angles and lengths are the same number; both scale with the radius.
        Shot shot{{{a, t * radius}, {b, u * radius}, {c, v * radius}}};
        // Dropping pieces under 0.1 mm keeps a vanishing one from setting the shot's first driving
        // direction. When start and goal coincide, a shot with no segments and length 0 can
        // remain.
        std::erase_if(shot.segments, [](const ShotSegment& seg) { return std::abs(seg.length) < 1e-4f; });
        if (out) {
            out->push_back(std::move(shot));
        } else {
            *shortest = std::min(*shortest, shot.length());
        }
    }
    static Turn mirror(Turn t) { return t == Turn::Left ? Turn::Right : t == Turn::Right ? Turn::Left : t; }

    // A word with its time flip (driven backwards), its reflection (left for right) and both.
    void withSymmetries(Word word, Turn a, Turn b, Turn c, float x, float y, float phi) {
        float t = 0, u = 0, v = 0;
        if (word(x, y, phi, t, u, v)) add(a, b, c, t, u, v);
        if (word(-x, y, -phi, t, u, v)) add(a, b, c, -t, -u, -v);
        if (word(x, -y, -phi, t, u, v)) add(mirror(a), mirror(b), mirror(c), t, u, v);
        if (word(-x, -y, phi, t, u, v)) add(mirror(a), mirror(b), mirror(c), -t, -u, -v);
    }
    // The same word read from the goal back to the start.
    void backwards(Word word, Turn a, Turn b, Turn c, float x, float y, float phi) {
        // lrl has its change of direction between the first two arcs. Solving for the path in
        // opposite order adds shots that change between the last two, so the answers are stored
        // last segment first.
        const float xb = x * std::cos(phi) + y * std::sin(phi);
        const float yb = x * std::sin(phi) - y * std::cos(phi);
        float t = 0, u = 0, v = 0;
        if (word(xb, yb, phi, t, u, v)) add(c, b, a, v, u, t);
        if (word(-xb, yb, -phi, t, u, v)) add(c, b, a, -v, -u, -t);
        if (word(xb, -yb, -phi, t, u, v)) add(mirror(c), mirror(b), mirror(a), v, u, t);
        if (word(-xb, -yb, phi, t, u, v)) add(mirror(c), mirror(b), mirror(a), -v, -u, -t);
    }
};

}  // namespace

float Shot::length() const {
    float total = 0.0f;
    for (const auto& s : segments) total += std::abs(s.length);
    return total;
}

namespace {

// Every word of both families with its symmetries, from `from` to `to`.
void collectShots(const Pose& from, const Pose& to, Collector& collect) {
    // The goal in the start's frame, scaled to the unit circle.
    const glm::vec2 d = (to.at - from.at) / collect.radius;
    // Turned by -theta, the goal reads as if the start faced +x. With theta pi/2, radius 5 and the
    // goal 10 m ahead, d = (0, 2) becomes x = 2, y = 0.
    const float c = std::cos(from.theta), s = std::sin(from.theta);
    const float x = c * d.x + s * d.y;
    const float y = -s * d.x + c * d.y;
    const float phi = wrapAngle(to.theta - from.theta);
    collect.withSymmetries(lsl, Turn::Left, Turn::Straight, Turn::Left, x, y, phi);
    collect.withSymmetries(lsr, Turn::Left, Turn::Straight, Turn::Right, x, y, phi);
    collect.withSymmetries(lrl, Turn::Left, Turn::Right, Turn::Left, x, y, phi);
    collect.backwards(lrl, Turn::Left, Turn::Right, Turn::Left, x, y, phi);
}

}  // namespace

std::vector<Shot> reedsSheppShots(const Pose& from, const Pose& to, float radius) {
    std::vector<Shot> shots;
    Collector collect{&shots, nullptr, radius};
    collectShots(from, to, collect);
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.length() < b.length(); });
    return shots;
}

std::optional<Shot> shortestShot(const Pose& from, const Pose& to, float radius) {
    auto shots = reedsSheppShots(from, to, radius);
    if (shots.empty()) return std::nullopt;
    return shots.front();
}

std::optional<float> shortestShotLength(const Pose& from, const Pose& to, float radius) {
    float shortest = std::numeric_limits<float>::infinity();
    Collector collect{nullptr, &shortest, radius};
    collectShots(from, to, collect);
    if (shortest == std::numeric_limits<float>::infinity()) return std::nullopt;
    return shortest;
}

std::vector<ShotSample> sampleShot(const Pose& from, const Shot& shot, float radius, float step) {
    std::vector<ShotSample> out{{from, !shot.segments.empty() && shot.segments.front().length < 0.0f}};
    Pose at = from;
    for (const ShotSegment& seg : shot.segments) {
        const float curvature = seg.turn == Turn::Left ? 1.0f / radius : seg.turn == Turn::Right ? -1.0f / radius : 0.0f;
        // At least one step, so the division below is valid. A segment of 2.5 m at step 1 becomes
        // three moves of 0.833 m, and ds keeps its sign to drive backwards.
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(seg.length) / step)));
        const float ds = seg.length / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            at = advance(at, curvature, ds);
            out.push_back({at, seg.length < 0.0f});
        }
    }
    return out;
}

ShotPoses::ShotPoses(const Pose& from, const Shot& shot, float radius, float step)
    : from_(from), startsInReverse_(!shot.segments.empty() && shot.segments.front().length < 0.0f) {
    Pose at = from;
    for (const ShotSegment& seg : shot.segments) {
        const float curvature = seg.turn == Turn::Left ? 1.0f / radius : seg.turn == Turn::Right ? -1.0f / radius : 0.0f;
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(seg.length) / step)));
        // size_ is read before it grows, so it is this piece's first index. Pieces of 3 and 2
        // steps own indices 1 to 3 and 4 to 5; index 0 is `from`.
        pieces_.push_back({at, curvature, seg.length / static_cast<float>(n), size_, static_cast<std::size_t>(n)});
        size_ += static_cast<std::size_t>(n);
        at = advance(at, curvature, seg.length);
    }
}

ShotSample ShotPoses::operator[](std::size_t i) const {
    for (const Piece& piece : pieces_) {
        if (i < piece.first || i >= piece.first + piece.count) continue;
        return {advance(piece.start, piece.curvature, piece.step * static_cast<float>(i - piece.first + 1)), piece.step < 0.0f};
    }
    return {from_, startsInReverse_};   // the first pose (and any index past the end)
}

}  // namespace bayline::planner
