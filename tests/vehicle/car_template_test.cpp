#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

    // The parking detector: a trigger post at each corner of the body's footprint.
    GameObject* parking = car.findChild("Parking");
    ASSERT_NE(parking, nullptr);
    std::vector<glm::vec2> corners;
    for (const auto& c : parking->components())
        if (const auto* post = dynamic_cast<const physics::BoxCollider*>(c.get()); post && post->isTrigger)
            corners.emplace_back(post->center.x, post->center.z);
    const glm::vec3 body = car.findChild("Body")->transform().localScale;
    EXPECT_EQ(corners.size(), 4u);
    for (glm::vec2 corner : corners) {
        EXPECT_FLOAT_EQ(std::abs(corner.x), body.x * 0.5f);
        EXPECT_FLOAT_EQ(std::abs(corner.y), body.z * 0.5f);
    }

    // The turn indicators judge the side of a target from one point on each side.
    GameObject* left = car.findChild("IndicatorLeft");
    GameObject* right = car.findChild("IndicatorRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_LT(left->transform().localPosition.x, -0.5f);
    EXPECT_GT(right->transform().localPosition.x, 0.5f);

    // The coupling trigger behind the tail, at the hitch height of a trailer standing level.
    GameObject* coupling = car.findChild("Connect_Trigger");
    ASSERT_NE(coupling, nullptr);
    const auto* couplingBox = coupling->getComponent<physics::BoxCollider>();
    ASSERT_NE(couplingBox, nullptr);
    EXPECT_TRUE(couplingBox->isTrigger);
    EXPECT_LT(coupling->transform().localPosition.z, -body.z * 0.5f);
    EXPECT_NE(coupling->tag, "Player") << "it must not pass checkpoints or bays for the car";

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
    // Parked once all four detector posts are in.
    auto parked = [&] { return std::count(bay.entered.begin(), bay.entered.end(), "Parking") == 4; };
    float elapsed = 0.0f;
    while (!parked() && elapsed < 10.0f) {
        // Walking pace: a little throttle, lifted whenever the speed value reaches 8.
        world.drive(world.controller().currentSpeed < 8.0f ? 0.3f : 0.0f, 0.0f, false, CarWorld::kFrame);
        elapsed += CarWorld::kFrame;
    }
    ASSERT_TRUE(parked());
    const auto at = std::find(bay.entered.rbegin(), bay.entered.rend(), "Parking").base() - 1 - bay.entered.begin();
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
    // Each of the detector's four corner posts came in once and stayed.
    EXPECT_EQ(std::count(bay.entered.begin(), bay.entered.end(), "Parking"), 4);
}

}  // namespace
}  // namespace bayline::vehicle
