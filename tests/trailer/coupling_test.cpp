// The trailer with the real car on the real physics: coupling only through the car's
// coupling trigger and only once, what coupling hands over (route, joint, lights,
// indicators, camera), the camera zone, the wheel torque on and off the ground, and a
// steady hitch while towing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "cameras/camera_manager.hpp"
#include "levelplay/checkpoints.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "support/game_session.hpp"
#include "trailer/trailer.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::trailer {
namespace {

// coupling.json: the car at the origin facing +z; behind it the trailer (hitch 2.15 m
// behind the car's coupling trigger) under the route "Route" of three far-off markers; the
// camera zone "Zone" covers the last 4 m before the hitch; "Stranger" is a kinematic
// trigger with another name.
class Coupling : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = game.runtime().loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/trailer/coupling.json",
                                                      "Coupling", 99);
        ASSERT_TRUE(loaded) << loaded.error();
        game.act("frames 30");   // the car and the trailer settle on their wheels
    }
    [[nodiscard]] GameObject* find(const std::string& path) const { return game.runtime().findPath(path); }
    [[nodiscard]] GameObject& car() const { return *find("Car"); }
    [[nodiscard]] GameObject& trailerObject() const {
        GameObject* t = find("Car/Trailer");
        return t ? *t : *find("Route/Trailer");
    }
    [[nodiscard]] Trailer& trailer() const { return *trailerObject().getComponent<Trailer>(); }
    [[nodiscard]] physics::ConfigurableJoint& joint() const {
        return *trailerObject().getComponent<physics::ConfigurableJoint>();
    }
    [[nodiscard]] int checkpoint() const {
        return find("Route")->getComponent<levelplay::CheckpointManager>()->currentCheckpoint;
    }
    [[nodiscard]] cameras::CameraManager& cams() const { return *find("Driver")->getComponent<cameras::CameraManager>(); }
    [[nodiscard]] bool trailerCameraShown() const {
        return find("Cameras/Trailer Camera")->getComponent<render::Camera>()->enabled() &&
               !find("Cameras/Main Camera")->getComponent<render::Camera>()->enabled();
    }
    // Reverses slowly (the pedal held in reverse gear) until coupled or `seconds` run out.
    void reverseOntoTheHitch(float seconds = 6.0f) {
        game.act("key tap R");
        game.act("key down W");
        for (int i = 0; i < static_cast<int>(seconds * 60) && !find("Car/Trailer"); i += 5) game.act("frames 5");
        game.act("key up W");
        game.act("key down Space");
        game.act("frames 60");
        game.act("key up Space");
    }

    mutable test::GameSession game;
};

TEST_F(Coupling, AnotherTriggerAtTheHitchChangesNothing) {
    GameObject& stranger = *find("Route/Stranger");
    stranger.transform().setPosition(find("Route/Trailer/Coupling")->transform().position());
    game.act("frames 10");
    EXPECT_FALSE(trailer().isActive);
    EXPECT_EQ(checkpoint(), 0);
    EXPECT_NE(find("Route/Trailer/Coupling"), nullptr);
    EXPECT_FALSE(joint().connectedBody);
    EXPECT_EQ(trailerObject().parent(), find("Route"));
}

TEST_F(Coupling, ReversingOntoTheHitchCouplesOnceAndHandsEverythingOver) {
    EXPECT_FALSE(find("Route/Markers")->activeSelf()) << "the route stays hidden until the car reaches the trailer";
    reverseOntoTheHitch();
    ASSERT_NE(find("Car/Trailer"), nullptr) << "the trailer is now a child of the car";
    EXPECT_EQ(find("Route/Trailer"), nullptr);
    EXPECT_EQ(find("Car/Trailer/Coupling"), nullptr) << "the coupling trigger removed itself";
    EXPECT_EQ(checkpoint(), 1) << "the route advanced exactly once";
    EXPECT_TRUE(trailer().isActive);
    EXPECT_EQ(joint().connectedBody.get(), car().getComponent<physics::Rigidbody>());
    EXPECT_TRUE(joint().isConnected());
    EXPECT_FALSE(joint().enableCollision) << "coupling leaves the joined bodies apart";

    // The car entered the zone on the way: the route shows, the arrow is gone; coupling
    // then brought back the first camera with switching allowed, inside the zone.
    EXPECT_TRUE(find("Route/Markers")->activeSelf());
    EXPECT_EQ(find("Route/Arrow"), nullptr);
    EXPECT_TRUE(cams().canChangeCamera);
    EXPECT_FALSE(trailerCameraShown());

    auto& controller = *car().getComponent<vehicle::VehicleController2017>();
    EXPECT_EQ(controller.brakeLights.at(0).get(), find("Car/Trailer/BrakeLightL")->getComponent<render::Light>());
    EXPECT_EQ(controller.brakeLights.at(1).get(), find("Car/Trailer/BrakeLightR")->getComponent<render::Light>());
    EXPECT_EQ(controller.reverseLights.at(0).get(), find("Car/Trailer/ReverseLightL")->getComponent<render::Light>());
    EXPECT_EQ(controller.reverseLights.at(1).get(), find("Car/Trailer/ReverseLightR")->getComponent<render::Light>());
    auto& indicators = *car().getComponent<vehicle::FlashLight>();
    EXPECT_EQ(indicators.flashLights.at(0).get(), find("Car/Trailer/IndicatorLeft")->getComponent<render::Light>());
    EXPECT_EQ(indicators.flashLights.at(1).get(), find("Car/Trailer/IndicatorRight")->getComponent<render::Light>());

    // Braking lights the trailer's brake lights now.
    game.act("key down Space");
    game.act("frames 2");
    EXPECT_GT(find("Car/Trailer/BrakeLightR")->getComponent<render::Light>()->intensity, 0.0f);
    game.act("key up Space");

    // Driving forward out of the zone shows the first camera again and leaves switching on.
    game.act("key tap R");
    game.act("key down W");
    game.act("frames 240");
    game.act("key up W");
    EXPECT_FALSE(trailerCameraShown());
    EXPECT_TRUE(cams().canChangeCamera);
    EXPECT_EQ(checkpoint(), 1) << "no second coupling on the way out";
}

TEST_F(Coupling, TheZoneLocksItsCameraWhileTheCarIsInsideAndUnlocksOnLeaving) {
    GameObject& zone = *find("Route/Zone");
    car().transform().setPosition({0.0f, 0.6f, -5.0f - 20.0f});   // out of everything
    game.act("frames 5");
    // Zone moved onto the car and away again, as the car would drive in and out.
    const glm::vec3 home = zone.transform().position();
    for (int pass = 0; pass < 2; ++pass) {
        zone.transform().setPosition(car().transform().position());
        game.act("frames 3");
        EXPECT_TRUE(trailerCameraShown()) << "pass " << pass;
        EXPECT_FALSE(cams().canChangeCamera);
        EXPECT_TRUE(find("Route/Markers")->activeSelf());
        EXPECT_EQ(find("Route/Arrow"), nullptr) << "gone on the first entry";
        game.act("call Driver CameraManager.NextCam");
        EXPECT_TRUE(trailerCameraShown()) << "the button is locked";
        zone.transform().setPosition(home);
        game.act("frames 3");
        EXPECT_FALSE(trailerCameraShown());
        EXPECT_TRUE(cams().canChangeCamera);
    }
}

TEST_F(Coupling, CoupledWheelsAreDrivenOnlyOnTheGround) {
    auto wheelTorques = [&] {
        std::string s;
        for (const auto& w : trailer().Wheel_Colliders) s += std::to_string(w->motorTorque).substr(0, 3) + " ";
        return s;
    };
    game.act("frames 2");
    EXPECT_EQ(wheelTorques(), "0.0 0.0 0.0 0.0 ") << "a free trailer's wheels roll undriven";
    game.act("set Route/Trailer Trailer.isActive true");
    game.act("frames 2");
    EXPECT_EQ(wheelTorques(), "0.5 0.5 0.5 0.5 ");
    trailerObject().transform().setPosition({0.0f, 3.0f, -7.0f});
    game.act("frames 3");
    EXPECT_EQ(wheelTorques(), "0.0 0.0 0.0 0.0 ") << "wheels in the air";
    game.act("frames 120");
    EXPECT_EQ(wheelTorques(), "0.5 0.5 0.5 0.5 ") << "back on the ground";
}

TEST_F(Coupling, TheHitchHoldsSteadyWhileTowingThroughATurn) {
    reverseOntoTheHitch();
    ASSERT_NE(find("Car/Trailer"), nullptr);
    game.act("key tap R");
    game.act("key down W");
    game.act("frames 120");
    game.act("key down D");
    auto hitchGap = [&] {   // the hitch point on the trailer, in the world
        return trailerObject().transform().rotation() * joint().anchor + trailerObject().transform().position();
    };
    // The hitch point on the trailer and the same point on the car stay together, and the
    // trailer neither rocks nor bounces: its roll and pitch rates stay small every frame.
    auto& body = *trailerObject().getComponent<physics::Rigidbody>();
    auto& carTransform = car().transform();
    const glm::vec3 restOnCar = glm::inverse(carTransform.rotation()) * (hitchGap() - carTransform.position());
    float worstGap = 0.0f, worstRock = 0.0f;
    for (int i = 0; i < 240; ++i) {
        game.act("frames 1");
        const glm::vec3 onCar = carTransform.rotation() * restOnCar + carTransform.position();
        worstGap = std::max(worstGap, glm::length(onCar - hitchGap()));
        const glm::vec3 local = glm::inverse(trailerObject().transform().rotation()) * body.angularVelocity;
        worstRock = std::max({worstRock, std::abs(local.x), std::abs(local.z)});
    }
    game.act("key up D");
    game.act("key up W");
    EXPECT_LT(worstGap, 0.03f) << "metres the hitch opened";
    EXPECT_LT(worstRock, 0.5f) << "rad/s of roll or pitch at the hitch";
    EXPECT_GT(glm::length(car().getComponent<physics::Rigidbody>()->velocity), 2.0f) << "the car really towed";
}

}  // namespace
}  // namespace bayline::trailer
