// The turn indicators: the side of the car nearer to the target blinks, flashTime off and
// flashTime on, and the side changes only when the other side becomes nearer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_components.hpp"
#include "support/log_guard.hpp"
#include "vehicle/flash_light.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle_test_constants.hpp"

namespace bayline::vehicle {
namespace {


// The indicator fixture: a car at the origin facing +z (its left is -x) with the two
// indicator lights as its side points, and a target object.
struct Indicators {
    Indicators() : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
        render::registerRenderComponents(runtime.registry());
        registerVehicleEffectsComponents(runtime.registry());
        auto r = runtime.loadSceneFileNow(kFixtures + "indicators.json", "Indicators", 1);
        if (!r) throw std::runtime_error(r.error());
        car = runtime.findPath("Car");
        flash = car->getComponent<FlashLight>();
        left = runtime.findPath("Car/IndicatorLeft")->getComponent<render::Light>();
        right = runtime.findPath("Car/Body/IndicatorRight")->getComponent<render::Light>();
        target = runtime.findPath("Checkpoint");
    }

    // What the checkpoint logic does: a target, and the indicators switched on.
    void pointAt(glm::vec3 position) {
        target->transform().localPosition = position;
        flash->tTarget.reset(target);
        flash->isActive = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    // Game times at which a light changed, over the next s seconds.
    std::vector<double> changesOver(const render::Light& light, float s) {
        std::vector<double> at;
        float last = light.intensity;
        for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) {
            frames(1);
            if (light.intensity != last) at.push_back(runtime.time().time);
            last = light.intensity;
        }
        return at;
    }
    // The brightest each light got over the next s seconds.
    std::pair<float, float> brightestOver(float s) {
        float l = left->intensity, r = right->intensity;
        for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) {
            frames(1);
            l = std::max(l, left->intensity);
            r = std::max(r, right->intensity);
        }
        return {l, r};
    }

    Runtime runtime;
    GameObject* car = nullptr;
    FlashLight* flash = nullptr;
    render::Light* left = nullptr;
    render::Light* right = nullptr;
    GameObject* target = nullptr;
};

TEST(FlashLight, FindsTheSidePointsOfItsCarByName) {
    Indicators w;
    w.frames(1);
    EXPECT_EQ(w.flash->leftPoint(), w.runtime.findPath("Car/IndicatorLeft"));
    EXPECT_EQ(w.flash->rightPoint(), w.runtime.findPath("Car/Body/IndicatorRight"));
}

enum class Blinks { Left, Right, Neither };

struct SideCase {
    const char* name;
    glm::vec3 target;
    float carYawDeg;
    Blinks blinks;
};

class IndicatorSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(IndicatorSide, TheSideNearerToTheTargetBlinks) {
    const SideCase& c = GetParam();
    Indicators w;
    w.car->transform().setEulerAngles({0.0f, c.carYawDeg, 0.0f});
    w.pointAt(c.target);
    const auto [left, right] = w.brightestOver(1.2f);
    EXPECT_EQ(left, c.blinks == Blinks::Left ? 1.0f : 0.0f);
    EXPECT_EQ(right, c.blinks == Blinks::Right ? 1.0f : 0.0f);
    EXPECT_EQ(w.flash->fLeft, c.blinks == Blinks::Left);
    EXPECT_EQ(w.flash->fRight, c.blinks == Blinks::Right);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, IndicatorSide,
    ::testing::Values(SideCase{"AheadLeft", {-5, 0, 5}, 0, Blinks::Left},
                      SideCase{"AheadRight", {5, 0, 5}, 0, Blinks::Right},
                      SideCase{"BehindLeft", {-3, 0, -10}, 0, Blinks::Left},
                      SideCase{"BehindRight", {3, 0, -10}, 0, Blinks::Right},
                      SideCase{"FarAheadSlightlyRight", {0.5f, 0, 60}, 0, Blinks::Right},
                      SideCase{"OnTheCentreLine", {0, 0, 20}, 0, Blinks::Neither},
                      SideCase{"DirectlyBehind", {0, 0, -20}, 0, Blinks::Neither},
                      // Turned by 90 degrees to face +x, the car has its left side towards +z.
                      SideCase{"TurnedCarTargetAtPlusZ", {0, 0, 10}, 90, Blinks::Left},
                      SideCase{"TurnedCarTargetAtMinusZ", {0, 0, -10}, 90, Blinks::Right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashLight, BlinksOffThenOnForFlashTimeEach) {
    Indicators w;
    w.pointAt({-5, 0, 5});
    w.frames(1);
    const double began = w.runtime.time().time;
    EXPECT_EQ(w.left->intensity, 0.0f);   // a blink starts with its off phase
    const std::vector<double> changes = w.changesOver(*w.left, 4.0f);
    ASSERT_GE(changes.size(), 8u);
    // Each phase lasts flashTime, to within the frame in which the wait ends.
    EXPECT_NEAR(changes[0] - began, 0.47, kFrame + 1e-6);
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.47, kFrame + 1e-6) << i;
    // Off and on alternate.
    EXPECT_EQ(changes.size() % 2 == 0, w.left->intensity == 0.0f);
}

TEST(FlashLight, ATargetCrossingToTheOtherSideSwitchesTheBlinkingSideAtOnce) {
    Indicators w;
    w.pointAt({-5, 0, 5});
    w.seconds(0.6f);
    ASSERT_EQ(w.left->intensity, 1.0f);   // in its on phase
    w.target->transform().localPosition = {5, 0, 5};
    w.frames(1);
    const double crossed = w.runtime.time().time;
    EXPECT_EQ(w.left->intensity, 0.0f);
    EXPECT_EQ(w.right->intensity, 0.0f);   // the new side starts with an off phase
    EXPECT_TRUE(w.flash->fRight);
    EXPECT_FALSE(w.flash->fLeft);
    const std::vector<double> changes = w.changesOver(*w.right, 1.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes[0] - crossed, 0.47, kFrame + 1e-6);
    EXPECT_EQ(w.left->intensity, 0.0f);
}

TEST(FlashLight, ATieStopsBothBlinksWhereTheyAreAndLogsCancelEveryFrame) {
    Indicators w;
    w.pointAt({-5, 0, 5});
    w.seconds(0.6f);
    ASSERT_EQ(w.left->intensity, 1.0f);
    test::LogRecorder log;
    w.target->transform().localPosition = {0, 0, 20};
    w.frames(30);
    EXPECT_EQ(w.left->intensity, 1.0f);   // kept as it was, not switched off
    EXPECT_EQ(w.right->intensity, 0.0f);
    int cancels = 0;
    for (const auto& m : log.messages) cancels += m.text == "Cancel";
    EXPECT_EQ(cancels, 30);
    // The left flag stays set, so the left side nearer again does not restart its blink...
    w.target->transform().localPosition = {-5, 0, 5};
    EXPECT_TRUE(w.changesOver(*w.left, 2.0f).empty());
    EXPECT_TRUE(w.changesOver(*w.right, 0.1f).empty());
    // ...until the right side has been nearer once.
    w.target->transform().localPosition = {5, 0, 5};
    w.frames(1);
    w.target->transform().localPosition = {-5, 0, 5};
    w.frames(1);
    EXPECT_TRUE(w.flash->fLeft);
    EXPECT_FALSE(w.changesOver(*w.left, 1.0f).empty());
}

TEST(FlashLight, SwitchedOffItGoesDarkAndBlinksAgainWhenSwitchedOn) {
    Indicators w;
    w.pointAt({-5, 0, 5});
    w.seconds(0.6f);
    ASSERT_EQ(w.left->intensity, 1.0f);
    w.flash->isActive = false;
    w.frames(1);
    EXPECT_EQ(w.left->intensity, 0.0f);
    EXPECT_EQ(w.right->intensity, 0.0f);
    EXPECT_EQ(w.brightestOver(2.0f), std::make_pair(0.0f, 0.0f));
    w.flash->isActive = true;
    EXPECT_EQ(w.brightestOver(0.6f).first, 1.0f);
}

TEST(FlashLight, WithoutTargetOrWhileInactiveNothingLights) {
    Indicators w;
    w.flash->isActive = true;   // no target yet
    EXPECT_EQ(w.brightestOver(1.0f), std::make_pair(0.0f, 0.0f));
    w.flash->isActive = false;
    w.flash->SetTarget(w.target);
    EXPECT_EQ(w.brightestOver(1.0f), std::make_pair(0.0f, 0.0f));
    EXPECT_FALSE(w.flash->fLeft || w.flash->fRight);
}

TEST(FlashLight, TheBlinkHoldsItsPhaseWhileTheGameIsPaused) {
    Indicators w;
    w.pointAt({-5, 0, 5});
    w.seconds(0.6f);
    ASSERT_EQ(w.left->intensity, 1.0f);
    w.runtime.time().timeScale = 0.0f;
    EXPECT_TRUE(w.changesOver(*w.left, 3.0f).empty());
    EXPECT_EQ(w.left->intensity, 1.0f);
    w.runtime.time().timeScale = 1.0f;
    // The on phase goes on where it stopped: less than a whole phase is left of it.
    const double resumed = w.runtime.time().time;
    const std::vector<double> changes = w.changesOver(*w.left, 1.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_LT(changes[0] - resumed, 0.47 - 0.05);
}

TEST(FlashLight, AnObjectWithoutSidePointsNeverChoosesASide) {
    Indicators w;
    auto* trailer = w.runtime.findPath("Trailer")->getComponent<FlashLight>();
    trailer->tTarget.reset(w.target);
    w.target->transform().localPosition = {-5, 0, -8};
    trailer->isActive = true;
    w.seconds(1.0f);
    EXPECT_EQ(trailer->leftPoint(), nullptr);
    EXPECT_FALSE(trailer->fLeft || trailer->fRight);
    EXPECT_EQ(trailer->distanceLeft, 0.0f);
    EXPECT_EQ(w.runtime.findPath("Trailer/LampL")->getComponent<render::Light>()->intensity, 0.0f);
}

TEST(FlashLight, ASceneWithFewerThanTwoIndicatorLightsIsRefused) {
    Runtime runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true});
    render::registerRenderComponents(runtime.registry());
    registerVehicleEffectsComponents(runtime.registry());
    test::ExpectLogError expected;
    auto r = runtime.loadSceneFileNow(kFixtures + "one_indicator.json", "OneIndicator", 1);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("one_indicator.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("flashLights"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace bayline::vehicle
