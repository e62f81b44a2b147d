/*
 * Builds a runtime that tests step by hand, frame by frame, with no real clock. The constructor
 * installs the services and registers the component types, which has to happen before a scene that
 * uses them is loaded. After that, seconds and drive turn a duration into a whole number of
 * frames, and object finds what a test wants to inspect. degreesOffLine then measures how well a
 * camera aims.
 */
#include "camera_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "cameras/cameras_module.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_components.hpp"
#include "platform/ui/register.hpp"
#include "vehicle/vehicle_module.hpp"

namespace bayline::cameras {

CameraWorld::CameraWorld() : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
    input::installInput(runtime);
    audio::installAudio(runtime);
    render::registerRenderComponents(runtime.registry());
    render::addRenderLoaders(runtime.assets());
    ui::registerUiComponents(runtime.registry());
    physics::registerPhysicsComponents(runtime.registry());
    vehicle::registerDrivingInputComponents(runtime.registry());
    registerCameraComponents(runtime.registry());
}

void CameraWorld::load(const std::string& fixture) {
    auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/cameras/" + fixture, fixture, 0);
    // A fatal failure here ends load alone; the caller carries on.
    ASSERT_TRUE(r) << r.error();
}

void CameraWorld::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
}

// Rounds rather than truncates: 0.1 / (1/60) may come out just under 6, and cutting it off would
// lose a frame.
void CameraWorld::seconds(float s, float dt) { frames(static_cast<int>(std::lround(s / dt)), dt); }

GameObject& CameraWorld::addCar(const glm::vec3& position, float yawDeg) {
    GameObject& car = runtime.createObject("Car");
    car.tag = "Player";
    car.transform().localPosition = position;
    car.transform().setEulerAngles({0.0f, yawDeg, 0.0f});
    car.addComponent<physics::Rigidbody>();
    return car;
}

void CameraWorld::drive(GameObject& car, const glm::vec3& velocity, float s, float dt, float yawRateDeg) {
    auto* body = car.getComponent<physics::Rigidbody>();
    const int n = static_cast<int>(std::lround(s / dt));
    // Pose and velocity are set before the frame runs, so the cameras follow the car's new place
    // in that same frame. Without a rigid body only the transform moves.
    for (int i = 0; i < n; ++i) {
        Transform& pose = car.transform();
        pose.localPosition += velocity * dt;
        pose.setEulerAngles(pose.eulerAngles() + glm::vec3(0.0f, yawRateDeg * dt, 0.0f));
        if (body) body->velocity = velocity;
        runtime.frame(dt);
    }
}

GameObject& CameraWorld::object(const std::string& path) const {
    GameObject* o = runtime.findPath(path);
    // Throws with the path, so a misspelt name fails at once instead of handing out a null.
    if (!o) throw std::runtime_error("no object \"" + path + "\"");
    return *o;
}

input::Input& CameraWorld::input() const { return *runtime.service<input::Input>(); }

float degreesOffLine(const Transform& camera, const glm::vec3& point) {
    const glm::vec3 toPoint = glm::normalize(point - camera.position());
    // Rounding can push the dot product slightly past 1, where acos gives NaN. The point must
    // differ from the camera's position, or there is no direction to normalise.
    const float cosine = glm::clamp(glm::dot(camera.forward(), toPoint), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace bayline::cameras
