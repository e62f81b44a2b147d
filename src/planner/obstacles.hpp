#pragma once
// The static obstacles of a lot (walls, kerbs, parked cars as oriented boxes; cones as
// circles) and the area a plan may use, with the footprint tests the planner needs.
#include <vector>

#include <glm/glm.hpp>

namespace bayline::planner {

// An oriented rectangle: `axis` is the unit direction of its length.
struct Box {
    glm::vec2 centre{0.0f};
    glm::vec2 axis{0.0f, 1.0f};
    float halfLength = 0.5f;
    float halfWidth = 0.5f;
};

struct Circle {
    glm::vec2 centre{0.0f};
    float radius = 0.1f;
};

struct Area {
    glm::vec2 min{-50.0f};
    glm::vec2 max{50.0f};
};

// True when the rectangles, the first grown by `grow` on every side, overlap.
[[nodiscard]] bool boxesMeet(const Box& a, const Box& b, float grow);

// A wall or kerb from `from` to `to`, `thickness` across.
[[nodiscard]] Box segmentBox(glm::vec2 from, glm::vec2 to, float thickness);

class Obstacles {
public:
    Obstacles() = default;
    // `lanes` are where moving cars run: no obstacle, but no place to linger either.
    Obstacles(std::vector<Box> boxes, std::vector<Circle> circles, Area area, std::vector<Box> lanes = {});

    // True when `footprint`, grown by `margin` on every side, touches an obstacle or leaves
    // the area.
    [[nodiscard]] bool blocks(const Box& footprint, float margin) const;
    // The smallest distance from `footprint` to any obstacle (negative inside one; 0 when
    // touching); the area's edge does not count.
    [[nodiscard]] float clearance(const Box& footprint) const;

    // True when the footprint reaches into a moving car's lane.
    [[nodiscard]] bool inLane(const Box& footprint) const;
    // The lane the footprint, grown by `grow`, reaches into (its axis runs the way the car
    // in it moves), or nothing.
    [[nodiscard]] const Box* laneAt(const Box& footprint, float grow = 0.0f) const;

    [[nodiscard]] const std::vector<Box>& boxes() const { return boxes_; }
    [[nodiscard]] const std::vector<Circle>& circles() const { return circles_; }
    [[nodiscard]] const Area& area() const { return area_; }
    [[nodiscard]] const std::vector<Box>& lanes() const { return lanes_; }

private:
    // A lower bound of the distance from `point` to every obstacle and the area's edge,
    // from a grid of cells worked out the first time each is asked for: where a footprint's
    // covering discs all fall within it, `blocks` answers without the exact tests.
    [[nodiscard]] float freeRoomAt(glm::vec2 point) const;
    [[nodiscard]] float exactRoomAt(glm::vec2 point) const;

    std::vector<Box> boxes_;
    std::vector<float> boxReach_;   // each box's half diagonal, for a quick far-away test
    std::vector<Circle> circles_;
    Area area_;
    std::vector<Box> lanes_;
    float roomCell_ = 0.25f;
    int roomColumns_ = 0;
    int roomRows_ = 0;
    mutable std::vector<float> room_;   // per cell; negative infinity until worked out
};

}  // namespace bayline::planner
