/*
 * Builds the runtime the vehicle tests run on and steps it in frames of 1/60 s. Component types
 * and asset loaders are registered and physics installed first, then a fixture is loaded, then
 * frames run. The accessors look the car up by its path on each call, so they need a loaded scene.
 */
#include "vehicle/car_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/physics/physics.hpp"
#include "platform/render/render_components.hpp"
#include "garage/customise_registration.hpp"
#include "vehicle/vehicle_module.hpp"

namespace bayline::vehicle {

CarWorld::CarWorld() : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
    physics::registerPhysicsComponents(runtime.registry());
    render::registerRenderComponents(runtime.registry());
    render::addRenderLoaders(runtime.assets());
    registerVehicleComponents(runtime.registry());
    garage::registerCustomiseComponents(runtime.registry());   // the car carries its parts, paint and plates
    registerVehicleEffectsComponents(runtime.registry());   // the car's wheels carry skid marks
    physics::installPhysics(runtime);
}

CarWorld::CarWorld(const std::string& fixture) : CarWorld() {
    auto r = load(fixture);
    // A constructor cannot hold ASSERT_TRUE, so a failed load marks the test as failed but does
    // not stop it here.
    EXPECT_TRUE(r) << r.error();
}

Result<void> CarWorld::load(const std::string& fixture) {
    return runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/vehicle/" + fixture, fixture, 0);
}

void CarWorld::frames(int n) {
    for (int i = 0; i < n; ++i) runtime.frame(kFrame);
}

GameObject& CarWorld::car() const {
    GameObject* car = runtime.findPath("Car");
    if (!car) throw std::runtime_error("the fixture has no object \"Car\"");
    return *car;
}

VehicleController2017& CarWorld::controller() const { return *car().getComponent<VehicleController2017>(); }

physics::Rigidbody& CarWorld::body() const { return *car().getComponent<physics::Rigidbody>(); }

physics::WheelCollider& CarWorld::wheel(int index) const { return *controller().Wheel_Colliders.at(index); }

void CarWorld::drive(float motor, float steer, bool hand, float s) {
    // Rounded, not cut: 0.1 s must give 6 frames even if the quotient lands just under 6.
    const int n = static_cast<int>(std::lround(s / kFrame));
    for (int i = 0; i < n; ++i) {
        // Move comes before the frame so that the step works with this frame's inputs.
        controller().Move(motor, steer, hand);
        runtime.frame(kFrame);
    }
}

}  // namespace bayline::vehicle
