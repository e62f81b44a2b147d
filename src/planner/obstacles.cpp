/*
 * Tells whether a rectangle fits among oriented boxes and circles inside the area, and how far it
 * is from them. blocks first asks a grid of stored distances whether discs covering the footprint
 * have room, and goes on to exact tests when the grid cannot say so. freeRoomAt fills that grid
 * point by point as it is asked, from the boxes, circles and area given at construction, so those
 * must not change afterwards. Lanes count for inLane and laneAt, not for blocks or clearance.
 */
#include "planner/obstacles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace bayline::planner {
namespace {

glm::vec2 across(const Box& b) { return {-b.axis.y, b.axis.x}; }

// The corners come in order round the rectangle, so each one and the next (the last and the first)
// bound an edge; boxDistance walks them that way.
std::array<glm::vec2, 4> corners(const Box& b) {
    const glm::vec2 l = b.axis * b.halfLength;
    const glm::vec2 w = across(b) * b.halfWidth;
    return {b.centre + l + w, b.centre + l - w, b.centre - l - w, b.centre - l + w};
}

// Half the extent of `b` along the unit direction `d`.
float reachAlong(const Box& b, glm::vec2 d) {
    return b.halfLength * std::abs(glm::dot(b.axis, d)) + b.halfWidth * std::abs(glm::dot(across(b), d));
}

}  // namespace

// Separating-axis test of two rectangles, the first grown by `grow`.
bool boxesMeet(const Box& a, const Box& b, float grow) {
    const glm::vec2 gap = b.centre - a.centre;
    for (glm::vec2 axis : {a.axis, across(a), b.axis, across(b)}) {
        // One axis with a gap proves the rectangles apart. An exact touch is no gap, so it counts
        // as meeting.
        if (std::abs(glm::dot(gap, axis)) > reachAlong(a, axis) + grow + reachAlong(b, axis)) return false;
    }
    return true;
}

namespace {

// Distance from a point to a rectangle (0 inside).
float pointDistance(const Box& b, glm::vec2 p) {
    const glm::vec2 d = p - b.centre;
    const float u = std::max(std::abs(glm::dot(d, b.axis)) - b.halfLength, 0.0f);
    const float v = std::max(std::abs(glm::dot(d, across(b))) - b.halfWidth, 0.0f);
    return std::sqrt(u * u + v * v);
}

float segmentPointDistance(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // The clamp keeps the nearest point on the segment; the tiny floor avoids 0 / 0 when both ends
    // coincide, which then gives the distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(a + ab * t - p);
}

// Distance between two rectangles that do not overlap: the nearest pair is a corner of
// one against an edge of the other.
float boxDistance(const Box& a, const Box& b) {
    if (boxesMeet(a, b, 0.0f)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        const auto edge = corners(to);
        for (glm::vec2 p : corners(from))
            for (std::size_t i = 0; i < 4; ++i) best = std::min(best, segmentPointDistance(edge[i], edge[(i + 1) % 4], p));
    }
    return best;
}

}  // namespace

Box segmentBox(glm::vec2 from, glm::vec2 to, float thickness) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    return {(from + to) * 0.5f, length > 1e-6f ? along / length : glm::vec2(0.0f, 1.0f), length * 0.5f, thickness * 0.5f};
}

Obstacles::Obstacles(std::vector<Box> boxes, std::vector<Circle> circles, Area area, std::vector<Box> lanes)
    : boxes_(std::move(boxes)), circles_(std::move(circles)), area_(area), lanes_(std::move(lanes)) {
    // Kept in the order of boxes_, as blocks pairs the two by index.
    for (const Box& b : boxes_) boxReach_.push_back(std::hypot(b.halfLength, b.halfWidth));
    const glm::vec2 size = glm::max(area_.max - area_.min, glm::vec2(0.0f));
    constexpr float kMostCells = 1.0e6f;
    // Large areas get coarser cells to bound the memory: 400 m by 400 m gives sqrt(160000 /
    // 1000000) = 0.4 m, while 100 m by 100 m gives 0.1 and keeps 0.25.
    roomCell_ = std::max(roomCell_, std::sqrt(size.x * size.y / kMostCells));
    roomColumns_ = static_cast<int>(std::ceil(size.x / roomCell_)) + 1;
    roomRows_ = static_cast<int>(std::ceil(size.y / roomCell_)) + 1;
    room_.assign(static_cast<std::size_t>(roomColumns_) * static_cast<std::size_t>(roomRows_),
                 -std::numeric_limits<float>::infinity());
}

float Obstacles::exactRoomAt(glm::vec2 point) const {
    float best = std::min({point.x - area_.min.x, point.y - area_.min.y, area_.max.x - point.x, area_.max.y - point.y});
    for (const Box& b : boxes_) best = std::min(best, pointDistance(b, point));
    for (const Circle& c : circles_) best = std::min(best, glm::length(point - c.centre) - c.radius);
    return best;
}

// Moving a point changes its room by no more than the distance moved, so the nearest grid point's
// room less the farthest offset (0.25 * 0.7072 = 0.177 m) never overstates it.
float Obstacles::freeRoomAt(glm::vec2 point) const {
    const glm::vec2 local = (point - area_.min) / roomCell_;
    const int column = static_cast<int>(std::floor(local.x + 0.5f));
    const int row = static_cast<int>(std::floor(local.y + 0.5f));
    // Off the grid nothing is known; 0 makes blocks go on to its exact tests.
    if (column < 0 || row < 0 || column >= roomColumns_ || row >= roomRows_) return 0.0f;
    float& room = room_[static_cast<std::size_t>(row) * static_cast<std::size_t>(roomColumns_) + static_cast<std::size_t>(column)];
    if (room == -std::numeric_limits<float>::infinity())
        room = exactRoomAt(area_.min + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * roomCell_);
    // Any point is within half a cell's diagonal of its cell's centre.
    return room - roomCell_ * 0.7072f;
}

bool Obstacles::blocks(const Box& footprint, float margin) const {
    // Three discs along the footprint cover it grown by the margin; where each has room, so
    // has the footprint.
    // One disc round the whole of it is the quickest look, where there is that much room.
    const float third = (footprint.halfLength + margin) / 3.0f;
    // With halfLength 2.3, halfWidth 0.9 and margin 0.1, third is 0.8 and the radius hypot(0.8,
    // 1.0) = 1.28; discs centred at -1.6, 0 and 1.6 each cover 1.6 m of the 4.8 m length at full
    // width.
    const float discRadius = std::hypot(third, footprint.halfWidth + margin);
    const float roomAtCentre = freeRoomAt(footprint.centre);
    if (roomAtCentre > std::hypot(footprint.halfLength + margin, footprint.halfWidth + margin)) return false;
    if (roomAtCentre > discRadius && freeRoomAt(footprint.centre + footprint.axis * (2.0f * third)) > discRadius &&
        freeRoomAt(footprint.centre - footprint.axis * (2.0f * third)) > discRadius)
        return false;
    const float reach = std::hypot(footprint.halfLength, footprint.halfWidth) + margin;
    for (const glm::vec2& c : corners(footprint)) {
        if (c.x - margin < area_.min.x || c.y - margin < area_.min.y || c.x + margin > area_.max.x ||
            c.y + margin > area_.max.y)
            return true;
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const glm::vec2 d = boxes_[i].centre - footprint.centre;
        const float r = reach + boxReach_[i];
        if (glm::dot(d, d) > r * r) continue;
        if (boxesMeet(footprint, boxes_[i], margin)) return true;
    }
    for (const Circle& c : circles_) {
        const glm::vec2 d = c.centre - footprint.centre;
        const float r = reach + c.radius;
        if (glm::dot(d, d) > r * r) continue;
        // A circle exactly at the margin does not block, whereas boxesMeet counts a box at that
        // distance as met.
        if (pointDistance(footprint, c.centre) < c.radius + margin) return true;
    }
    return false;
}

bool Obstacles::inLane(const Box& footprint) const { return laneAt(footprint) != nullptr; }

// Returns the first match in list order, as a pointer into lanes_ that lasts no longer than this
// object.
const Box* Obstacles::laneAt(const Box& footprint, float grow) const {
    const auto it = std::find_if(lanes_.begin(), lanes_.end(), [&](const Box& lane) { return boxesMeet(footprint, lane, grow); });
    return it == lanes_.end() ? nullptr : &*it;
}

// Overlapping a box gives 0 however deep, but a circle can give as little as minus its radius.
// With no obstacles the result is the largest float.
float Obstacles::clearance(const Box& footprint) const {
    float best = std::numeric_limits<float>::max();
    for (const Box& b : boxes_) best = std::min(best, boxDistance(footprint, b));
    for (const Circle& c : circles_) best = std::min(best, pointDistance(footprint, c.centre) - c.radius);
    return best;
}

}  // namespace bayline::planner
