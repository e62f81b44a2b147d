#pragma once
// The lengths of the shortest ways to a goal for a point that keeps a clearance from every
// obstacle, over a grid of the area: the planner's estimate of the way still to go, and
// its quick answer when no way is open at all.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "planner/obstacles.hpp"

namespace bayline::planner {

class PointGrid {
public:
    PointGrid(const Obstacles& obstacles, float cell, float clearance, glm::vec2 goal);

    static constexpr float kUnreachable = std::numeric_limits<float>::infinity();
    // Metres from `point` to the goal; kUnreachable outside the area, in a blocked cell or
    // where no way leads.
    [[nodiscard]] float distance(glm::vec2 point) const;
    [[nodiscard]] bool blocked(glm::vec2 point) const;

private:
    [[nodiscard]] int indexOf(glm::vec2 point) const;   // -1 outside

    glm::vec2 origin_;
    float cell_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> blocked_;
    std::vector<float> distance_;
};

}  // namespace bayline::planner
