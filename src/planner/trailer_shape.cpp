#include "planner/trailer_shape.hpp"

#include <algorithm>
#include <cmath>

namespace bayline::planner {
namespace {

constexpr float kSubStep = 0.05f;   // metres the hitch moves between updates of the trailer

}  // namespace

glm::vec2 hitchOf(const TrailerShape& trailer, const Pose& car) {
    return car.at - directionOf(car.theta) * trailer.hitchBehindRearAxle;
}

float hitchAngle(const TowPose& pose) { return wrapAngle(pose.car.theta - pose.trailer); }

std::array<Box, 2> trailerFootprints(const TrailerShape& trailer, const TowPose& pose) {
    const glm::vec2 hitch = hitchOf(trailer, pose.car);
    const glm::vec2 back = -directionOf(pose.trailer);
    const float bodyHalf = (trailer.bodyRear - trailer.bodyFront) * 0.5f;
    const Box body{hitch + back * (trailer.bodyFront + bodyHalf), -back, bodyHalf, trailer.width * 0.5f};
    const Box drawbar{hitch + back * (trailer.bodyFront * 0.5f), -back, trailer.bodyFront * 0.5f, trailer.drawbarWidth * 0.5f};
    return {body, drawbar};
}

// The axle stays on the line from where it stood to where the hitch now is, the drawbar's
// length from the hitch: for short steps, the way a wheel that cannot slide sideways follows.
float trailerAfter(const TrailerShape& trailer, const TowPose& from, const Pose& to) {
    const glm::vec2 h0 = hitchOf(trailer, from.car);
    const glm::vec2 h1 = hitchOf(trailer, to);
    glm::vec2 axle = h0 - directionOf(from.trailer) * trailer.hitchToAxle;
    const int n = std::max(1, static_cast<int>(std::ceil(glm::length(h1 - h0) / kSubStep)));
    for (int i = 1; i <= n; ++i) {
        const glm::vec2 hitch = h0 + (h1 - h0) * (static_cast<float>(i) / static_cast<float>(n));
        const glm::vec2 d = hitch - axle;
        const float len = glm::length(d);
        if (len > 1e-6f) axle = hitch - d / len * trailer.hitchToAxle;
    }
    const glm::vec2 d = h1 - axle;
    return std::atan2(d.y, d.x);
}

}  // namespace bayline::planner
