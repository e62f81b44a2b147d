#pragma once
// Reeds-Shepp shots: the shortest paths of a car that turns no tighter than a radius,
// forward and in reverse, between two poses with nothing in the way. Two families of
// words are searched, curve-straight-curve and curve-curve-curve, each with its mirror
// images and its reversals; they cover the shots a planner near its goal needs.
#include <cstddef>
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
// Its length, without building the shots (the planner's estimate asks for it at every step).
[[nodiscard]] std::optional<float> shortestShotLength(const Pose& from, const Pose& to, float radius);

// The poses along a shot every `step` metres or less, each with the direction it is driven
// in (true: reverse); the first is `from`, the last the shot's end.
struct ShotSample {
    Pose pose;
    bool reverse = false;
};
[[nodiscard]] std::vector<ShotSample> sampleShot(const Pose& from, const Shot& shot, float radius, float step);

// The same poses, each worked out on its own when asked for (within float rounding of
// sampleShot's, which steps along the shot): a caller that stops at the first pose it
// cannot use need not work out the rest.
class ShotPoses {
public:
    ShotPoses(const Pose& from, const Shot& shot, float radius, float step);
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] ShotSample operator[](std::size_t i) const;

private:
    struct Piece {   // one segment's poses: `count` steps of `step` metres on `curvature`
        Pose start;
        float curvature = 0.0f;
        float step = 0.0f;
        std::size_t first = 1;   // the index of its first pose
        std::size_t count = 0;
    };
    Pose from_;
    bool startsInReverse_ = false;
    std::vector<Piece> pieces_;
    std::size_t size_ = 1;
};

}  // namespace bayline::planner
