#include "platform/core/animator.hpp"

#include <gtest/gtest.h>

#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

constexpr float kFrame = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : runtime(RuntimeSettings{BAYLINE_TEST_FIXTURES "/core", true}) {
        registerAnimationComponents(runtime.registry());
        addAnimationLoader(runtime.assets());
    }
    void load() {
        auto r = runtime.loadSceneFileNow(BAYLINE_TEST_FIXTURES "/core/animated.json", "Animated", 0);
        ASSERT_TRUE(r) << r.error();
        runtime.frame(kFrame);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) runtime.frame(kFrame);
    }
    Animator& animator(const char* path) { return *runtime.findPath(path)->getComponent<Animator>(); }
    glm::vec3 position(const char* path) { return runtime.findPath(path)->transform().localPosition; }
    Runtime runtime;
};

TEST_F(AnimatorTest, ClipMovesRelativeToTheStartPoseAndLoops) {
    load();
    run(2.0f - kFrame);   // the first frame already played one frame of the clip
    EXPECT_NEAR(position("Obstacle").x, 16.0f, 1e-3f);
    EXPECT_NEAR(position("Obstacle").z, 5.0f, 1e-4f);
    run(2.0f);
    EXPECT_NEAR(position("Obstacle").x, 10.0f, 1e-3f) << "a looping clip comes back round";
}

TEST_F(AnimatorTest, SpeedZeroHoldsStillAndSpeedOneReleases) {
    load();
    animator("Obstacle").speed = 0.0f;
    const glm::vec3 held = position("Obstacle");
    run(1.0f);
    EXPECT_EQ(position("Obstacle"), held);
    animator("Obstacle").speed = 1.0f;
    run(0.5f);
    EXPECT_GT(position("Obstacle").x, held.x);
}

TEST_F(AnimatorTest, BoolParameterSwitchesStateAndAOneShotClipStopsAtItsEnd) {
    load();
    EXPECT_EQ(animator("Page").currentState(), "");
    animator("Page").SetBool("settings", true);
    run(3.0f);
    EXPECT_EQ(animator("Page").currentState(), "Settings");
    EXPECT_NEAR(position("Page").y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, MalformedClipsNameTheFileAndTheField) {
    auto bad = runtime.assets().load<AnimationClip>("BadKeys");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("BadKeys.json: at position[1]"), std::string::npos) << bad.error();
    EXPECT_FALSE(runtime.assets().load<AnimationClip>("../animated"));
    EXPECT_EQ(AnimationClip::sample({}, 1.0f, glm::vec3(1.0f)), glm::vec3(1.0f));
}

}  // namespace
}  // namespace bayline
