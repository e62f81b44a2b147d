#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/registry.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/light.hpp"
#include "vehicle/car_world.hpp"

namespace bayline::vehicle {
namespace {

TEST(CarTemplate, CarriesWhatTheLevelLogicFindsOnTheCar) {
    CarWorld world("flat_lot.json");
    world.frames(1);
    GameObject& car = world.car();
    EXPECT_EQ(car.tag, "Player");
    EXPECT_EQ(VehicleController2017::instance.get(), &world.controller());

    GameObject* parking = car.findChild("Parking");
    ASSERT_NE(parking, nullptr);
    EXPECT_NE(parking->getComponent<physics::Collider>(), nullptr);

    // The turn indicators judge the side of a target from one point on each side.
    GameObject* left = car.findChild("IndicatorLeft");
    GameObject* right = car.findChild("IndicatorRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_LT(left->transform().localPosition.x, -0.5f);
    EXPECT_GT(right->transform().localPosition.x, 0.5f);

    VehicleController2017& controller = world.controller();
    EXPECT_EQ(controller.brakeLights.size(), 2u);
    EXPECT_EQ(controller.reverseLights.size(), 2u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(world.wheel(i).attachedRigidbody(), &world.body()) << "wheel " << i;
    // Wheels 0 and 1 steer, so they must be the front pair.
    EXPECT_GT(world.wheel(0).transform().localPosition.z, 0.0f);
    EXPECT_GT(world.wheel(1).transform().localPosition.z, 0.0f);
    EXPECT_LT(world.wheel(2).transform().localPosition.z, 0.0f);
}

TEST(CarTemplate, SettlesOnItsWheelsWithoutBouncing) {
    CarWorld world("flat_lot.json");
    world.seconds(2.0f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(world.wheel(i).isGrounded) << "wheel " << i;
    const float height = world.car().transform().position().y;
    float lowest = height, highest = height;
    for (int i = 0; i < 120; ++i) {
        world.frames(1);
        lowest = std::min(lowest, world.car().transform().position().y);
        highest = std::max(highest, world.car().transform().position().y);
    }
    EXPECT_LT(highest - lowest, 0.002f);
    EXPECT_NEAR(height, 0.6f, 0.01f);   // the wheels sit in the middle of their travel
    EXPECT_LT(world.controller().currentSpeed, 0.01f);
}

// Records what enters the trigger on its object, and the car's speed value at that moment.
class BayProbe final : public Component {
public:
    void onTriggerEnter(Component& other) override {
        entered.push_back(other.gameObject().name);
        if (VehicleController2017::instance) speeds.push_back(VehicleController2017::instance->currentSpeed);
    }
    std::vector<std::string> entered;
    std::vector<float> speeds;
};

TEST(CarTemplate, RollsSlowlyIntoABayAndStandsStillUnderTheLevelEndBrake) {
    CarWorld world;
    world.runtime.registry().add<BayProbe>("BayProbe");
    auto r = world.load("parking_bay.json");
    ASSERT_TRUE(r) << r.error();
    world.seconds(1.0f);
    auto& bay = *world.runtime.findPath("Bay")->getComponent<BayProbe>();
    auto parked = [&] { return std::count(bay.entered.begin(), bay.entered.end(), "Parking") > 0; };
    float elapsed = 0.0f;
    while (!parked() && elapsed < 10.0f) {
        // Walking pace: a little throttle, lifted whenever the speed value reaches 8.
        world.drive(world.controller().currentSpeed < 8.0f ? 0.3f : 0.0f, 0.0f, false, CarWorld::kFrame);
        elapsed += CarWorld::kFrame;
    }
    ASSERT_TRUE(parked());
    const auto at = std::find(bay.entered.begin(), bay.entered.end(), "Parking") - bay.entered.begin();
    EXPECT_LE(bay.speeds[at], 10.0f);   // slow enough for the bay to accept the car

    // The brake stops the car within a second, the nose dipping and rocking back once.
    auto hold = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / CarWorld::kFrame); ++i) {
            world.controller().Move(0.0f, 0.0f, false);
            world.controller().LevelBarake();   // as the parking logic does every frame
            world.frames(1);
        }
    };
    hold(1.0f);
    EXPECT_LT(glm::length(world.body().velocity), 0.01f);
    const glm::vec3 stopped = world.car().transform().position();
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        hold(CarWorld::kFrame);
        fastest = std::max(fastest, glm::length(world.body().velocity));
    }
    EXPECT_LT(glm::length(world.car().transform().position() - stopped), 0.001f);
    EXPECT_LT(fastest, 0.005f);   // no jitter while held
    EXPECT_EQ(std::count(bay.entered.begin(), bay.entered.end(), "Parking"), 1);
}

}  // namespace
}  // namespace bayline::vehicle
