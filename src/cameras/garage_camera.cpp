/*
 * Eases a camera towards one of several viewpoints and turns it to its subject. Start chooses the
 * first viewpoint and SwitchTarget another; both just store the choice, and update does the
 * moving.
 */
#include "cameras/garage_camera.hpp"

#include "cameras/camera_math.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::cameras {

void GarageCamera::start() {
    if (!points.empty()) currentTarget = points.front();
}

void GarageCamera::update() {
    Transform& pose = transform();
    // At smoothTime 0.3 a 0.02 second frame covers 0.006 of the remaining way.
    if (GameObject* viewpoint = currentTarget.get()) {
        pose.setPosition(lerpClamped(pose.position(), viewpoint->transform().position(),
                                     smoothTime * runtime().time().deltaTime));
    }
    // Done after the move, so the direction is taken from the new position.
    if (GameObject* looked = target.get()) pose.setRotation(lookRotation(looked->transform().position() - pose.position()));
}

void GarageCamera::SwitchTarget(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= points.size()) {
        log::warn("cameras", "GarageCamera has no viewpoint {} (it has {}); the view stays", id, points.size());
        return;
    }
    currentTarget = points[static_cast<std::size_t>(id)];
}

std::vector<std::string> GarageCamera::checkLimits() const {
    if (points.empty()) return {"points needs at least one viewpoint"};
    return {};
}

}  // namespace bayline::cameras
