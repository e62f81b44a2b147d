/*
 * Measures the shortest way from the grid's cells to one goal, for a point that keeps the
 * clearance. The constructor does all the work: it marks the cells too near an obstacle, then runs
 * Dijkstra's search outwards from the goal over eight neighbours. Later queries only look up the
 * cell a point falls in, so a new goal or changed obstacles need a new grid.
 */
#include "planner/point_grid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

namespace bayline::planner {
namespace {

float pointToBox(const Box& b, glm::vec2 p) {
    const glm::vec2 d = p - b.centre;
    const glm::vec2 across{-b.axis.y, b.axis.x};
    const float u = std::max(std::abs(glm::dot(d, b.axis)) - b.halfLength, 0.0f);
    const float v = std::max(std::abs(glm::dot(d, across)) - b.halfWidth, 0.0f);
    return std::sqrt(u * u + v * v);
}

}  // namespace

PointGrid::PointGrid(const Obstacles& obstacles, float cell, float clearance, glm::vec2 goal)
    : origin_(obstacles.area().min), cell_(cell) {
    const glm::vec2 size = obstacles.area().max - obstacles.area().min;
    columns_ = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(size.y / cell)));
    const std::size_t n = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    blocked_.assign(n, false);
    distance_.assign(n, kUnreachable);
    // Each obstacle blocks the cells whose centres come within the clearance of it.
    const auto blockNear = [&](glm::vec2 centre, float reach, auto&& near) {
        // Only the cells in the square round the obstacle's reach are tested, clamped to the grid;
        // an obstacle wholly outside leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor((centre.x - reach - origin_.x) / cell)));
        const int x1 = std::min(columns_ - 1, static_cast<int>(std::floor((centre.x + reach - origin_.x) / cell)));
        const int y0 = std::max(0, static_cast<int>(std::floor((centre.y - reach - origin_.y) / cell)));
        const int y1 = std::min(rows_ - 1, static_cast<int>(std::floor((centre.y + reach - origin_.y) / cell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // The half puts p at the cell's centre: with cell 0.5, x = 3 lies 1.75 m from the
                // origin.
                const glm::vec2 p = origin_ + (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * cell;
                if (near(p)) blocked_[static_cast<std::size_t>(y * columns_ + x)] = true;
            }
    };
    for (const Box& b : obstacles.boxes())
        blockNear(b.centre, std::hypot(b.halfLength, b.halfWidth) + clearance,
                  [&](glm::vec2 p) { return pointToBox(b, p) < clearance; });
    for (const Circle& c : obstacles.circles())
        blockNear(c.centre, c.radius + clearance, [&](glm::vec2 p) { return glm::length(p - c.centre) < c.radius + clearance; });

    const int start = indexOf(goal);
    // A goal off the grid leaves every distance at kUnreachable.
    if (start < 0) return;
    // The search starts here whatever the flag says; clearing it makes blocked answer false for
    // the goal's cell. Its neighbours stay blocked if they are too near an obstacle.
    blocked_[static_cast<std::size_t>(start)] = false;   // the goal itself is where the car may stand
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance_[static_cast<std::size_t>(start)] = 0.0f;
    open.push({0.0f, start});
    // The four straight moves come first, as k < 4 below picks the step length by position.
    constexpr int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    constexpr int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    const float diagonal = cell * std::sqrt(2.0f);
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        // A cell is queued again each time its distance drops, so older, longer entries are
        // skipped here.
        if (d > distance_[static_cast<std::size_t>(i)]) continue;
        const int x = i % columns_, y = i / columns_;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= columns_ || ny >= rows_) continue;
            const auto j = static_cast<std::size_t>(ny * columns_ + nx);
            if (blocked_[j]) continue;
            const float nd = d + (k < 4 ? cell : diagonal);
            if (nd < distance_[j]) {
                distance_[j] = nd;
                open.push({nd, static_cast<int>(j)});
            }
        }
    }
}

int PointGrid::indexOf(glm::vec2 point) const {
    const glm::vec2 g = (point - origin_) / cell_;
    // Checked before the casts, which round towards zero and would put -0.3 in cell 0.
    if (g.x < 0.0f || g.y < 0.0f) return -1;
    const int x = static_cast<int>(g.x), y = static_cast<int>(g.y);
    if (x >= columns_ || y >= rows_) return -1;
    return y * columns_ + x;
}

// Points off the grid and cells the search never reached answer alike.
float PointGrid::distance(glm::vec2 point) const {
    const int i = indexOf(point);
    return i < 0 ? kUnreachable : distance_[static_cast<std::size_t>(i)];
}

bool PointGrid::blocked(glm::vec2 point) const {
    const int i = indexOf(point);
    return i < 0 || blocked_[static_cast<std::size_t>(i)];
}

}  // namespace bayline::planner
