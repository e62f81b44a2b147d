// A checkpoint route with the car's indicators pointing along it, and the start countdown
// that holds an animation for four seconds of game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_session.hpp"

namespace bayline::levelplay {
namespace {

// Plays a small fixture scene in which a runner object is moved by hand through checkpoints and
// into a countdown's trigger. Each move is followed by a few frames, after which the tests read
// which markers show, where the indicators point and how far the animations have come. Two tests
// also set the time scale to 0, to check that fades and the countdown follow game time and not the
// number of frames run.
class RouteTest : public ::testing::Test {
protected:
    RouteTest() {
        auto r = game.runtime().loadSceneFileNow(BAYLINE_TEST_FIXTURES "/levelplay/route.json", "Route", 1);
        EXPECT_TRUE(r) << r.error();
        game.act("frames 2");
    }
    bool shown(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    // An object reference is answered as its scene path, so it can be compared with text such as
    // "Route/C0".
    std::string pointedAt() { return game.query("get Runner FlashLight.tTarget").asString(); }
    void moveTo(const std::string& object, const std::string& position) {
        game.act("set " + object + " Transform.position " + position);
        // Setting a position only places the object; physics needs frames to notice the entry and
        // the route to react to it.
        game.act("frames 3");
    }
    test::GameSession game;
};

TEST_F(RouteTest, OnlyTheNextMarkerShowsAndTheIndicatorsFollowIt) {
    EXPECT_TRUE(shown("Route/C0"));
    EXPECT_FALSE(shown("Route/C1"));
    EXPECT_FALSE(shown("Route/C2"));
    EXPECT_EQ(pointedAt(), "Route/C0");
    EXPECT_TRUE(game.query("get Runner FlashLight.isActive").asBool());

    moveTo("Stranger", "0 1 0");   // not the player: nothing changes
    EXPECT_TRUE(shown("Route/C0"));

    // The same spot the stranger was moved to, so the only difference is which object arrives.
    moveTo("Runner", "0 1 0");
    EXPECT_FALSE(shown("Route/C0"));
    EXPECT_TRUE(shown("Route/C1"));
    EXPECT_EQ(pointedAt(), "Route/C1");
    moveTo("Runner", "5 1 10");
    EXPECT_TRUE(shown("Route/C2"));
    moveTo("Runner", "-5 1 20");
    EXPECT_FALSE(shown("Route/C0"));
    EXPECT_FALSE(shown("Route/C1"));
    EXPECT_FALSE(shown("Route/C2"));
    EXPECT_EQ(pointedAt(), "Route/C2") << "after the last marker the indicators keep their target";
}

TEST_F(RouteTest, MarkerPulsesBetweenItsHeights) {
    // The scene height is 2: it eases toward 4.0 first, then toward 1.4, every 0.3 s.
    game.act("seconds 0.5");
    // Element 1 of the scale is the height. The two readings are compared with each other, because
    // the exact heights depend on how far the easing has come.
    const double rising = game.query("get Route/C0 Transform.localScale").asArray()[1].asNumber();
    EXPECT_GT(rising, 2.0);
    game.act("seconds 0.35");
    const double falling = game.query("get Route/C0 Transform.localScale").asArray()[1].asNumber();
    EXPECT_LT(falling, rising);
}

TEST_F(RouteTest, LongFramesEaseTheMarkerOntoItsTargetNeverPastIt) {
    // 0.25 s frames at speed 7: a fraction of 1.75 per frame, past the target unless held to 1.
    for (int i = 0; i < 12; ++i) {
        // Steps the host directly, since the console's frames have a fixed short length. Unheld,
        // one such step from height 2 toward 4 would land on 2 + 1.75 * 2 = 5.5.
        game.host().frame(0.25f);
        const double height = game.query("get Route/C0 Transform.localScale").asArray()[1].asNumber();
        EXPECT_GE(height, 1.4 - 1e-5) << "frame " << i;
        EXPECT_LE(height, 4.0 + 1e-5) << "frame " << i;
    }
}

TEST_F(RouteTest, RoadIndicatorFlickersWhileRunningAndPilesUpNoFadesWhilePaused) {
    auto alpha = [&] {
        return game.runtime().findPath("RoadSign")->getComponent<render::MeshRenderer>()->material()->color().a;
    };
    float lowest = 1.0f, highest = 0.0f;
    // 72 rounds of 5 frames cover 6 s at 1/60 s a frame, sampled often enough to catch the fades
    // near both ends.
    for (int i = 0; i < 72; ++i) {
        game.act("frames 5");
        lowest = std::min(lowest, alpha());
        highest = std::max(highest, alpha());
    }
    EXPECT_LT(lowest, 0.2f) << "transparent at times";
    EXPECT_GT(highest, 0.8f) << "opaque at times";

    game.runtime().time().timeScale = 0.0f;
    game.act("frames 1");
    // Counted after one paused frame, so that the baseline already has the pause in effect.
    const std::size_t running = game.runtime().sequenceCount();
    const float held = alpha();
    game.act("seconds 20");
    EXPECT_EQ(game.runtime().sequenceCount(), running) << "no fade starts while none can end";
    EXPECT_EQ(alpha(), held) << "the flicker stands still while paused";

    game.runtime().time().timeScale = 1.0f;
    game.act("seconds 4");
    // The slack of 5 allows for the number of fades under way differing from one moment to the
    // next.
    EXPECT_LE(game.runtime().sequenceCount(), running + 5) << "about two seconds' worth of fades, as before the pause";
}

TEST_F(RouteTest, CountdownHoldsTheAnimationForFourSecondsOfGameTime) {
    const auto barrierAngle = [&] { return game.query("get Barrier Transform.rotation").asArray()[2].asNumber(); };
    game.act("seconds 1");
    // With the runner still away from the trigger, a barrier that was not held would have turned
    // during this second.
    EXPECT_EQ(barrierAngle(), 0.0) << "held still from the start";

    moveTo("Runner", "40 1 0");
    EXPECT_TRUE(shown("Display"));
    EXPECT_TRUE(game.query("get Beeps AudioSource.isPlaying").asBool());
    game.act("seconds 2");
    game.runtime().time().timeScale = 0.0f;   // paused, as the level manager pauses
    game.act("seconds 5");
    EXPECT_TRUE(shown("Display")) << "a pause stretches the countdown";
    game.runtime().time().timeScale = 1.0f;
    // Game time since the entry is about 0.05 + 2 + 2.1 = 4.15 s, just past the four seconds; the
    // 5 s spent paused add nothing.
    game.act("seconds 2.1");
    EXPECT_FALSE(shown("Display"));
    game.act("seconds 1");
    EXPECT_GT(barrierAngle(), 10.0) << "released after the countdown";

    // Leaves the trigger first, so that the next move is a true second entry and not a stay inside
    // it.
    moveTo("Runner", "0 1 -10");
    moveTo("Runner", "40 1 0");
    EXPECT_FALSE(shown("Display")) << "a second entry does nothing";
}

}  // namespace
}  // namespace bayline::levelplay
