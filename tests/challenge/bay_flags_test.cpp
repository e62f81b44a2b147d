// The bay volumes and the markers on the real physics: which flag of the challenge manager
// each one drives, for which colliders, and the six together for a car set down in a bay.
#include <array>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge_level.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"

namespace bayline::challenge {
namespace {

constexpr std::array<const char*, 6> kFlags{"t0", "t1", "t2", "t3", "tFront", "tBack"};

// flags.json: Volume1..Volume5 (tNum 1..5) at x = 10..50, the Front and Back markers at
// x = 60 and 70, and kinematic probes tagged Player, Trailer, Untagged, Front and Back.
class VolumeFlags : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = game.runtime().loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/challenge/flags.json", "Flags", 99);
        ASSERT_TRUE(loaded) << loaded.error();
        game.act("frames 2");
    }
    void move(const std::string& probe, float x, float z) {
        GameObject* o = game.runtime().findPath(probe);
        ASSERT_NE(o, nullptr) << probe;
        o->transform().setPosition({x, 1.0f, z});
        game.act("frames 3");
    }
    std::string raised() {
        std::string on;
        for (const char* f : kFlags)
            if (game.query(fmt::format("get Manager ParkingManager.{}", f)).asBool()) on += std::string(on.empty() ? "" : " ") + f;
        return on;
    }
    test::GameSession game;
};

TEST_F(VolumeFlags, EachVolumeDrivesItsOwnFlagForItsOwnColliders) {
    struct Case {
        const char* probe;
        float x;           // the volume or marker the probe goes into
        const char* raised;
    };
    const Case cases[] = {
        {"PlayerProbe", 10, "t0"}, {"PlayerProbe", 20, "t1"}, {"PlayerProbe", 30, "t2"}, {"PlayerProbe", 40, "t3"},
        {"PlayerProbe", 50, ""},   // tNum 5 is inert
        {"TrailerProbe", 10, "t0"}, {"TrailerProbe", 40, "t3"},
        {"UntaggedProbe", 20, ""}, {"FrontProbe", 30, ""}, {"BackProbe", 30, ""},
        {"FrontProbe", 60, "tFront"}, {"BackProbe", 70, "tBack"},
        {"BackProbe", 60, ""}, {"FrontProbe", 70, ""}, {"PlayerProbe", 60, ""},
    };
    for (const Case& c : cases) {
        move(c.probe, c.x, 0.0f);
        EXPECT_EQ(raised(), c.raised) << c.probe << " at x = " << c.x;
        move(c.probe, c.x, -40.0f);
        EXPECT_EQ(raised(), "") << c.probe << " left x = " << c.x;
    }
}

// First Hold: the bay is 3.2 m x 6 m at (0, 18) facing +z.
TEST(BayFlags, AllSixHoldOnlyForACarNoseToTheStopLineAndLinedUp) {
    struct Pose {
        const char* name;
        float x, z, heading;
        const char* raised;
    };
    const Pose poses[] = {
        {"centred", 0.0f, 18.0f, 0.0f, "t0 t1 t2 t3 tFront tBack"},
        {"0.3 m short", 0.0f, 17.7f, 0.0f, "t0 t1 t2 t3 tFront tBack"},
        {"reversed", 0.0f, 18.0f, 180.0f, "t0 t1 t2 t3"},
        {"a metre short", 0.0f, 17.0f, 0.0f, "t0 t1 t2 t3"},
        {"a side 0.1 m over its line", 0.8f, 18.0f, 0.0f, "t0 t1 t2 t3"},
        {"only the nose in", 0.0f, 13.5f, 0.0f, "t2 t3"},
        {"outside", 0.0f, 5.0f, 0.0f, ""},
    };
    test::ChallengeLevel level(0);
    for (const Pose& p : poses) {
        level.place(0.0f, 5.0f, 0.0f);
        level.place(p.x, p.z, p.heading);
        std::string on;
        for (const char* f : kFlags)
            if (level.flag(f)) on += std::string(on.empty() ? "" : " ") + f;
        EXPECT_EQ(on, p.raised) << p.name;
    }
}

}  // namespace
}  // namespace bayline::challenge
