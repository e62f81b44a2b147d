// The rules of a level on the real physics: parking in the bay, the pass sequence,
// collision penalties and failure, and the level clock.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "levelplay/level_end.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"
#include "levelplay/driving.hpp"

namespace bayline::levelplay {
namespace {

// The first layout: the car starts at z = 0 facing +z; the bay is centred on z = 22, 6 m
// long, with 0.15 m of tolerance: the 4.2 m car is wholly inside from z = 20.95 on.
constexpr float kInsideBayZ = 21.3f;

class LevelRulesTest : public ::testing::Test {
public:   // the end-rule cases act on the fixture from plain functions
    void startLevel(int index) {
        game.act("set-pref int CurrentLevel " + std::to_string(index));
        game.act("load Level");
        game.closeShownAd();   // an ad asked for by the last attempt's end is still up
    }
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    std::string text(const std::string& path) { return game.query("get " + path + " text").asString(); }
    int pref(const std::string& key) { return static_cast<int>(game.query("get-pref int " + key).asNumber()); }
    bool bayAccepted() { return game.query("get Levels/Level_01/Bay/BayVolume LevelEnd.End").asBool(); }

    // A crate dropped on the bonnet: a real collision with the car body. Returns in the
    // frame the crate lands, and takes the crate away again.
    void dropCrateOnCar() {
        Runtime& rt = game.runtime();
        const Transform& car = rt.findPath("Car")->transform();
        GameObject& crate = rt.createObject("Crate");
        crate.transform().setPosition(car.position() + car.rotation() * glm::vec3(0.0f, 1.2f, 1.6f));
        crate.transform().localScale = glm::vec3(0.4f);
        auto& body = crate.addComponent<physics::Rigidbody>();
        body.mass = 15.0f;
        crate.addComponent<physics::BoxCollider>();
        for (int i = 0; i < 120; ++i) {
            game.act("frames 1");
            if (i > 2 && body.velocity.y > -0.5f) break;   // stopped falling: it hit the bonnet
        }
        rt.destroy(crate);
        game.act("frames 1");
    }
    test::GameSession game;
    test::KeyboardDriver driver{game};
    int crates_ = 0;
};

TEST(BaySpeedRule, TenIsTheFastestAcceptedSpeed) {
    EXPECT_TRUE(LevelEnd::slowEnoughToPark(0.0f));
    EXPECT_TRUE(LevelEnd::slowEnoughToPark(10.0f));
    EXPECT_FALSE(LevelEnd::slowEnoughToPark(std::nextafter(10.0f, 11.0f)));
}

TEST_F(LevelRulesTest, FastEntryIsIgnoredUntilTheCarLeavesAndComesBackSlowly) {
    startLevel(0);
    // A bay 10.8 m long, so that a car coming in too fast still stops inside it: it is
    // wholly inside from z = 18.7 on.
    game.act("set Levels/Level_01/Bay/BayVolume BoxCollider.size 1 1 1.8");
    driver.driveTo(18.9f, 13.0f);
    EXPECT_GT(driver.z(), 20.0f);
    EXPECT_LT(driver.z(), 23.0f);
    EXPECT_FALSE(bayAccepted()) << "entered too fast";
    driver.driveTo(23.0f, 4.0f);
    EXPECT_FALSE(bayAccepted()) << "the speed is only tested on entry";
    EXPECT_FALSE(active("Canvas/ParkBtn"));

    driver.toggleReverse();
    driver.driveTo(12.0f, 6.0f);
    driver.toggleReverse();
    driver.driveTo(kInsideBayZ, 6.0f);
    EXPECT_TRUE(bayAccepted());
    EXPECT_TRUE(active("Canvas/ParkBtn"));
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    EXPECT_FALSE(active("Canvas/DrivingInput/Controls"));
    auto* marking = game.runtime().findPath("Levels/Level_01/Bay")->getComponent<render::MeshRenderer>();
    EXPECT_EQ(marking->sharedMaterial()->name, "BayGreen");

    // The level-end brake holds the car against the throttle.
    game.act("key down Up");
    game.act("seconds 2");
    EXPECT_LT(driver.speed(), 1.0f);
}

TEST_F(LevelRulesTest, OnlyTheParkingDetectorCompletesTheLevel) {
    startLevel(0);
    game.runtime().findPath("Car/Parking")->name = "Detector";
    driver.driveTo(kInsideBayZ, 6.0f);
    EXPECT_FALSE(bayAccepted()) << "neither the body nor a renamed detector counts";
    EXPECT_FALSE(active("Canvas/ParkBtn"));
}

TEST_F(LevelRulesTest, ParkButtonRunsThePassSequenceAndUnlocksOnlyTheNextLevel) {
    startLevel(0);
    driver.driveTo(kInsideBayZ, 6.0f);
    ASSERT_TRUE(bayAccepted());
    game.act("click Canvas/ParkBtn");
    EXPECT_TRUE(active("Canvas/Information"));
    EXPECT_FALSE(active("Canvas/ParkBtn"));
    EXPECT_EQ(pref("Level1"), 0) << "nothing is written before the message has shown";
    game.act("seconds 2.1");
    EXPECT_FALSE(active("Canvas/Information"));
    EXPECT_TRUE(active("Canvas/LevelCompletePanel"));
    EXPECT_EQ(pref("Level1"), 1);
    EXPECT_EQ(pref("Level2"), 0);
    EXPECT_EQ(pref("CurrentLevel"), 0) << "only the next-level button advances";
}

// How a level ends, whatever comes after: a lost level cannot be won or paused back into
// play; a parked one can still be lost, and then both panels show.
TEST_F(LevelRulesTest, EndRules) {
    struct Case {
        const char* name;
        bool parkFirst;
        void (*after)(LevelRulesTest&);
        bool lost;
        bool unlocked;
    };
    const Case cases[] = {
        {"fail, then drive into the bay and press park", false,
         [](LevelRulesTest& t) {
             t.driver.driveTo(kInsideBayZ, 6.0f);
             EXPECT_FALSE(t.bayAccepted());
             EXPECT_FALSE(t.active("Canvas/ParkBtn"));
             t.game.act("call Levels/Level_12/Bay/BayVolume LevelEnd.missionPassbtn");
             t.game.act("seconds 3");
         },
         true, false},
        {"fail, then press the back key during the failure sequence", false,
         [](LevelRulesTest& t) {
             EXPECT_FALSE(t.active("Canvas/PauseBtn"));
             t.game.act("key tap Escape");
             EXPECT_FALSE(t.active("Canvas/PausePanel"));
             EXPECT_FALSE(t.active("Canvas/DrivingInput/Controls"));
             t.game.act("seconds 3.1");
         },
         true, false},
        {"park, then be hit", true,
         [](LevelRulesTest& t) {
             t.game.act("seconds 3.1");   // past the cool-down of any bump on the way in
             t.dropCrateOnCar();
             t.game.act("seconds 3.1");
             EXPECT_TRUE(t.active("Canvas/LevelCompletePanel"));
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(11);   // from this index on the first counted hit fails the level
        // Its obstacles out of the way, and its bay moved onto the first level's lane.
        game.act("set Levels/Level_12/Cones active false");
        game.act("set Levels/Level_12/ParkedCars active false");
        game.act("set Levels/Level_12/Bay Transform.position 0 0.006 22");
        game.act("set Levels/Level_12/Bay Transform.rotation 0 0 0");
        game.act("set Car Transform.position 0 0.6 0");
        game.act("set Car Transform.rotation 0 0 0");
        game.act("frames 2");
        if (c.parkFirst) {
            driver.driveTo(kInsideBayZ, 6.0f);
            ASSERT_TRUE(game.query("get Levels/Level_12/Bay/BayVolume LevelEnd.End").asBool());
            game.act("click Canvas/ParkBtn");
            game.act("seconds 2.1");
        } else {
            dropCrateOnCar();
        }
        c.after(*this);
        EXPECT_EQ(game.query("get Car/Body OnColision.gameOver").asBool(), c.lost);
        EXPECT_EQ(active("Canvas/LevelFailPanel"), c.lost);
        EXPECT_EQ(pref("Level12"), c.unlocked ? 1 : 0);
        if (active("Canvas/LevelFailPanel") && active("Canvas/LevelCompletePanel")) {
            // Both show: the failure panel, the later news, is the one on top and takes taps.
            game.closeShownAd();
            game.act("click Canvas/LevelFailPanel/Menu");
            EXPECT_EQ(game.query("scene").find("index")->asNumber(), 0) << "the failure panel's menu button took the tap";
        }
    }
}

struct AllowanceCase {
    int level;
    const char* labelAtStart;
    bool firstHitFails;
};

TEST_F(LevelRulesTest, CrashAllowanceTable) {
    const AllowanceCase cases[] = {
        {0, "2", false}, {10, "2", false}, {11, "2", true}, {19, "2", true}, {20, "1", true}, {25, "1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        startLevel(c.level);
        EXPECT_EQ(text("Canvas/CrashPanel/CrashLabel"), c.labelAtStart);
        dropCrateOnCar();
        EXPECT_EQ(game.query("get Car/Body OnColision.gameOver").asBool(), c.firstHitFails);
        if (c.firstHitFails) continue;
        EXPECT_EQ(text("Canvas/CrashPanel/CrashLabel"), "1");
        dropCrateOnCar();   // within the 3-second cool-down
        EXPECT_EQ(text("Canvas/CrashPanel/CrashLabel"), "1");
        game.act("seconds 3");
        dropCrateOnCar();
        EXPECT_EQ(text("Canvas/CrashPanel/CrashLabel"), "0");
        EXPECT_TRUE(game.query("get Car/Body OnColision.gameOver").asBool());
    }
}

TEST_F(LevelRulesTest, FailureRunsOnceHoweverManyHitsFollow) {
    startLevel(25);
    dropCrateOnCar();
    EXPECT_EQ(text("Canvas/Information/Message"), "Level Failed");
    EXPECT_FALSE(active("Canvas/DrivingInput/Controls"));
    game.act("seconds 1.6");
    EXPECT_TRUE(active("Canvas/Information"));
    for (int i = 0; i < 3; ++i) {
        game.act("seconds 3.1");
        dropCrateOnCar();
    }
    EXPECT_FALSE(active("Canvas/Information"));
    EXPECT_TRUE(active("Canvas/LevelFailPanel"));
    EXPECT_EQ(text("Canvas/CrashPanel/CrashLabel"), "0");
    // The failure rotation moved on once: one request.
    const Value sequences = game.query("get Ads AdManager.adSequences");
    const Value* count = sequences.asArray().at(2).find("count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->asNumber(), 1);
    game.act("key tap Escape");
    EXPECT_FALSE(active("Canvas/PausePanel")) << "no pause once the allowance is used up";
}

TEST_F(LevelRulesTest, ImpactMarkerAndBlinkingBody) {
    startLevel(0);
    auto* body = game.runtime().findPath("Car/Body")->getComponent<render::MeshRenderer>();
    const auto paint = body->sharedMaterial();
    dropCrateOnCar();
    EXPECT_NE(game.runtime().findPath("StopSign"), nullptr);
    game.act("seconds 1.05");   // red from one second after the hit
    EXPECT_EQ(body->sharedMaterial()->name, "BlinkRed");
    game.act("seconds 3");
    EXPECT_EQ(body->sharedMaterial(), paint) << "the blink ends on the car's own paint";
    EXPECT_EQ(game.runtime().findPath("StopSign"), nullptr) << "the marker is gone after 3.5 s";
}

TEST_F(LevelRulesTest, ClockReadsMinutesSecondsHundredthsAndStopsWhilePaused) {
    startLevel(0);
    game.act("seconds 75.5");
    EXPECT_EQ(text("Canvas/ClockLabel"), "01 : 15 : 50");
    game.act("key tap Escape");
    game.act("seconds 10");
    game.act("key tap Escape");
    // The pausing tap runs two frames at full speed; the ten paused seconds add nothing.
    EXPECT_EQ(text("Canvas/ClockLabel"), "01 : 15 : 53");
}

}  // namespace
}  // namespace bayline::levelplay
