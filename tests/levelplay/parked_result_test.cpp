// The success panel's report: the clock's reading when the bay took the car, which stays
// put while the clock runs on, and the crashes used out of the allowance.
#include <string>

#include <gtest/gtest.h>

#include "levelplay/parked_result.hpp"
#include "levelplay/timer.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

// Places the car straight into the first level's bay instead of driving it there, then reads the
// texts that the report writes into the success panel. The level is loaded before each test, and a
// test lets time pass or changes the crash count before it parks. The park button is not pressed,
// so the texts are checked as soon as the bay has accepted the car.
class ParkedReport : public ::testing::Test {
protected:
    void SetUp() override {
        game.act("set-pref int CurrentLevel 0");
        game.act("load Level");
    }
    void parkInTheBay() {
        GameObject* car = game.runtime().findPath("Car");
        ASSERT_NE(car, nullptr);
        car->transform().setPosition({0.0f, 0.6f, 22.0f});
        // The bay refuses a car that enters faster than 10, so any speed left from settling is
        // removed.
        if (auto* body = car->getComponent<physics::Rigidbody>()) body->velocity = glm::vec3(0.0f);
        // Moving the transform triggers nothing by itself; these frames let physics find the car
        // in the bay and the report be written.
        game.act("frames 3");
    }
    std::string text(const char* path) { return game.query(std::string("get Canvas/LevelCompletePanel/") + path + " text").asString(); }
    test::GameSession game;
};

TEST_F(ParkedReport, KeepsTheClockAtTheMomentTheBayTookTheCar) {
    game.act("seconds 3");
    parkInTheBay();
    ASSERT_TRUE(game.query("get Levels/Level_01/Bay/BayVolume LevelEnd.End").asBool());
    const std::string parked = text("ParkedTime");
    // Only the start of the text is compared. The frames run while parking add up to about 0.05 s
    // to the 3 s, so the hundredths are left open.
    EXPECT_EQ(parked.rfind("Parked at 00 : 03 : ", 0), 0u) << parked;
    game.act("seconds 2");
    EXPECT_EQ(text("ParkedTime"), parked) << "the report keeps its reading";
    EXPECT_EQ(game.query("get Clock Timer.seconds").asWholeInt(), 5) << "while the clock itself runs on";
    EXPECT_EQ(text("CrashesUsed"), "Crashes used: 0 of 2");
}

TEST_F(ParkedReport, CountsTheCrashesUsedOutOfTheAllowance) {
    // Lets the level finish starting, so that its own allowance of 2 is in place before the next
    // line lowers it. The report then counts 2 - 1 = 1 crash used.
    game.act("frames 2");
    game.act("set LevelManager Getter.crashcount 1");   // one counted crash on the way
    parkInTheBay();
    EXPECT_EQ(text("CrashesUsed"), "Crashes used: 1 of 2");
}

TEST_F(ParkedReport, SaysNothingBeforeTheCarIsParked) {
    game.act("seconds 2");
    EXPECT_EQ(text("ParkedTime"), "");
    EXPECT_FALSE(game.query("get Clock ParkedResult.captured").asBool());
}

}  // namespace
}  // namespace bayline::levelplay
