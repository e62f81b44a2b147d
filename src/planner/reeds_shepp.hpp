#pragma once
// Reeds-Shepp shots: the shortest paths of a car that turns no tighter than a radius,
// forward and in reverse, between two poses with nothing in the way. Two families of
// words are searched, curve-straight-curve and curve-curve-curve, each with its mirror
// images and its reversals; they cover the shots a planner near its goal needs.
#include <optional>
#include <vector>

#include "planner/pose.hpp"

namespace bayline::planner {

enum class Turn { Left, Straight, Right };

struct ShotSegment {
    Turn turn = Turn::Straight;
    float length = 0.0f;   // metres; negative in reverse
};

struct Shot {
    std::vector<ShotSegment> segments;
    [[nodiscard]] float length() const;
};

// Every shot of the two families from `from` to `to` on circles of `radius`, shortest first.
[[nodiscard]] std::vector<Shot> reedsSheppShots(const Pose& from, const Pose& to, float radius);
// The shortest of them, if any.
[[nodiscard]] std::optional<Shot> shortestShot(const Pose& from, const Pose& to, float radius);

// The poses along a shot every `step` metres or less, each with the direction it is driven
// in (true: reverse); the first is `from`, the last the shot's end.
struct ShotSample {
    Pose pose;
    bool reverse = false;
};
[[nodiscard]] std::vector<ShotSample> sampleShot(const Pose& from, const Shot& shot, float radius, float step);

}  // namespace bayline::planner
