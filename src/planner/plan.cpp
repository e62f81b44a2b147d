/*
 * Converts between the car's centre pose and its rear-axle pose, and measures a finished plan from
 * its stored poses. The measures walk the stretches pose by pose: bends are taken at the rear
 * axle, clearance and lane use from the footprint, which carries no margin.
 */
#include "planner/plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bayline::planner {

Pose rearAxleOf(const CarShape& car, const CarPose& pose) { return car.rearAxleOf(pose.at, toTheta(pose.headingDeg)); }

CarPose carPoseOf(const CarShape& car, const Pose& rearAxle) { return {car.centreOf(rearAxle), toHeadingDeg(rearAxle.theta)}; }

Box footprintAt(const CarShape& car, const Pose& rearAxle) {
    return {car.centreOf(rearAxle), directionOf(rearAxle.theta), car.length * 0.5f, car.width * 0.5f};
}

Box footprintAt(const CarShape& car, const CarPose& pose) { return footprintAt(car, rearAxleOf(car, pose)); }

float sharpestBend(const CarShape& car, const Plan& plan) {
    float sharpest = 0.0f;
    for (const Stretch& stretch : plan.stretches) {
        for (std::size_t i = 1; i < stretch.poses.size(); ++i) {
            const Pose a = rearAxleOf(car, stretch.poses[i - 1]);
            const Pose b = rearAxleOf(car, stretch.poses[i]);
            const float turn = std::abs(wrapAngle(b.theta - a.theta));
            const float ds = glm::length(b.at - a.at);
            // A turn of 0.1 rad over 0.5 m is a bend of 0.2 per metre; steps too short to divide
            // by are passed over unless the car turns in them.
            if (ds > 1e-4f) sharpest = std::max(sharpest, turn / ds);
            else if (turn > 1e-3f) return std::numeric_limits<float>::infinity();   // turning on the spot
        }
    }
    return sharpest;
}

// Stays at the largest float for a plan without poses or a lot without obstacles.
float smallestClearance(const CarShape& car, const Obstacles& obstacles, const Plan& plan) {
    float smallest = std::numeric_limits<float>::max();
    for (const Stretch& stretch : plan.stretches)
        for (const CarPose& pose : stretch.poses) smallest = std::min(smallest, obstacles.clearance(footprintAt(car, pose)));
    return smallest;
}

LaneUse laneUse(const CarShape& car, const Obstacles& obstacles, const Plan& plan) {
    LaneUse use;
    for (std::size_t k = 0; k < plan.stretches.size(); ++k) {
        const Stretch& stretch = plan.stretches[k];
        for (std::size_t i = 1; i < stretch.poses.size(); ++i) {
            // A step counts in full when its end pose is in a lane, wherever it began.
            const Box* lane = obstacles.laneAt(footprintAt(car, stretch.poses[i]));
            if (!lane) continue;
            const float metres = glm::length(stretch.poses[i].at - stretch.poses[i - 1].at);
            use.metres += metres;
            if (stretch.reverse) use.reverseMetres += metres;
            const glm::vec2 nose = directionOf(toTheta(stretch.poses[i].headingDeg));
            // A nose 30 degrees off square is 60 degrees from the lane's axis, which gives 0.5.
            use.worstSkew = std::max(use.worstSkew, std::abs(glm::dot(nose, lane->axis)));
            // A last pose with another stretch after it is where the car stops to change
            // direction.
            if (i + 1 == stretch.poses.size() && k + 1 < plan.stretches.size()) ++use.stops;
        }
    }
    return use;
}

}  // namespace bayline::planner
