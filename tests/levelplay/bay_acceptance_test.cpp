// The bay takes a car only when it stands inside the painted lines, along the bay's axis:
// cars placed at rest in the first level's bay (3.2 m x 6 m, centred on x = 0, z = 22,
// facing +z, with 0.15 m of tolerance), on the real physics.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

constexpr const char* kBayVolume = "Levels/Level_01/Bay/BayVolume";

struct PlacedPose {
    const char* name;
    float x;
    float z;
    float heading;   // degrees, 0 along the bay
    bool accepted;
};

class BayAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        game.act("set-pref int CurrentLevel 0");
        game.act("load Level");
        game.act("frames 2");
    }
    // The car set down at rest at a pose; the physics steps see it where it now stands.
    void place(float x, float z, float heading) {
        GameObject* car = game.runtime().findPath("Car");
        ASSERT_NE(car, nullptr);
        car->transform().setPosition({x, 0.6f, z});
        car->transform().setRotation(quatFromEuler({0.0f, heading, 0.0f}));
        if (auto* body = car->getComponent<physics::Rigidbody>()) {
            body->velocity = glm::vec3(0.0f);
            body->angularVelocity = glm::vec3(0.0f);
        }
        game.act("frames 3");
    }
    bool accepted() { return game.query(std::string("get ") + kBayVolume + " LevelEnd.End").asBool(); }

    test::GameSession game;
};

TEST_F(BayAcceptance, TakesOnlyACarInsideTheLinesAndAlongTheBay) {
    const PlacedPose poses[] = {
        {"centred", 0.0f, 22.0f, 0.0f, true},
        {"reversed", 0.0f, 22.0f, 180.0f, true},
        {"a little off centre and turned 5 degrees", 0.5f, 21.0f, 5.0f, true},
        {"a side 0.1 m over its line, within the tolerance", 0.8f, 22.0f, 0.0f, true},
        {"crosswise at the centre", 0.0f, 22.0f, 90.0f, false},
        {"crosswise across the closing end", 0.0f, 24.6f, 90.0f, false},
        {"turned 30 degrees", 0.0f, 22.0f, 30.0f, false},
        {"a side 0.25 m over its line", 0.95f, 22.0f, 0.0f, false},
        {"a side 0.45 m over its line", 1.15f, 22.0f, 0.0f, false},
        {"nose only", 0.0f, 18.0f, 0.0f, false},
        {"the tail over the closing line", 0.0f, 23.4f, 0.0f, false},
    };
    for (const PlacedPose& pose : poses) {
        SetUp();   // a fresh level: an accepted bay stays accepted
        place(0.0f, 5.0f, 0.0f);
        place(pose.x, pose.z, pose.heading);
        EXPECT_EQ(accepted(), pose.accepted) << pose.name;
    }
}

TEST_F(BayAcceptance, ANoseInBayRefusesACarTheWrongWayRound) {
    game.act(std::string("set ") + kBayVolume + " LevelEnd.mustFaceBayHeading true");
    place(0.0f, 22.0f, 180.0f);
    EXPECT_FALSE(accepted());
    place(0.0f, 5.0f, 0.0f);   // out of the lines, and in again the right way round
    place(0.0f, 22.0f, 0.0f);
    EXPECT_TRUE(accepted());
}

TEST_F(BayAcceptance, ACarThatCameInCrookedIsTakenOnceItStraightensInsideTheLines) {
    place(0.0f, 22.0f, 15.0f);   // wholly inside the 3.2 m bay, but not along it
    EXPECT_FALSE(accepted());
    place(0.0f, 22.0f, 2.0f);
    EXPECT_TRUE(accepted());
    EXPECT_TRUE(game.query("get Canvas/ParkBtn active").asBool());
}

}  // namespace
}  // namespace bayline::levelplay
