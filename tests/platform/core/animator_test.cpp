/*
 * These tests play a fixture scene frame by frame through a Runtime and compare object positions
 * and animator states with what its clips should give. The scene tests call load() first, because
 * animator() and position() look objects up in the loaded scene. The later tests need no scene:
 * loadClip() writes clip text to a temporary asset folder and reads it through the registered
 * loader, so both good files and error messages take the real loading path.
 */
#include "platform/core/animator.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/temp_dir.hpp"

namespace bayline {
namespace {

constexpr float kFrame = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
protected:
    // The component types and the clip loader are registered here, before a test can call load(),
    // because the scene is read with them.
    AnimatorTest() : runtime(RuntimeSettings{BAYLINE_TEST_FIXTURES "/core", true}) {
        registerAnimationComponents(runtime.registry());
        addAnimationLoader(runtime.assets());
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does. The one frame at
    // the end means tests begin with the clip one frame in.
    void load() {
        auto r = runtime.loadSceneFileNow(BAYLINE_TEST_FIXTURES "/core/animated.json", "Animated", 0);
        ASSERT_TRUE(r) << r.error();
        runtime.frame(kFrame);
    }
    // Whole frames only. The division may land just under a whole number in float, so it is
    // rounded rather than cut off: run(1.5f) plays 90 frames and run(2.0f - kFrame) plays 119.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) runtime.frame(kFrame);
    }
    // The path must name an object that carries an Animator, since both results are dereferenced
    // directly.
    Animator& animator(const char* path) { return *runtime.findPath(path)->getComponent<Animator>(); }
    glm::vec3 position(const char* path) { return runtime.findPath(path)->transform().localPosition; }
    Runtime runtime;
};

TEST_F(AnimatorTest, ClipMovesRelativeToTheStartPoseAndLoops) {
    load();
    run(2.0f - kFrame);   // the first frame already played one frame of the clip
    // 119 frames here and the one in load() make 120, which is 2 s of clip time. Another 2 s
    // brings it to 4 s, where x is back at 10.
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
    // Compared exactly, not nearly: at speed 0 even a tiny drift over the 60 frames is a failure.
    EXPECT_EQ(position("Obstacle"), held);
    animator("Obstacle").speed = 1.0f;
    run(0.5f);
    EXPECT_GT(position("Obstacle").x, held.x);
}

// What the clip foresees is where the object then is: round the end of a looping clip, and
// still while a hit holds it (speed 0).
TEST_F(AnimatorTest, PoseAheadIsWhereTheClipPutsTheObject) {
    load();
    run(1.5f);
    // The second round starts where the first ended. Clip time goes from about 1.5 s to 2 s, then
    // on to about 5 s, past the 4 s at which the looping test finds the object back round.
    for (const float ahead : {0.5f, 3.0f}) {
        auto foreseen = animator("Obstacle").poseAhead(ahead);
        ASSERT_TRUE(foreseen);
        run(ahead);
        EXPECT_NEAR(glm::length(foreseen->localPosition - position("Obstacle")), 0.0f, 1e-3f) << ahead << " s ahead";
    }
    animator("Obstacle").speed = 0.0f;
    EXPECT_EQ(animator("Obstacle").poseAhead(2.0f)->localPosition, position("Obstacle"));
}

TEST_F(AnimatorTest, BoolParameterSwitchesStateAndAOneShotClipStopsAtItsEnd) {
    load();
    EXPECT_EQ(animator("Page").currentState(), "");
    animator("Page").SetBool("settings", true);
    run(3.0f);
    // The state is read after frames have run, so the test does not depend on SetBool switching it
    // at once.
    EXPECT_EQ(animator("Page").currentState(), "Settings");
    EXPECT_NEAR(position("Page").y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, ClipNamesStayInTheAnimationFolderAndATrackWithoutKeysRests) {
    // From the animations folder this name leads to core/animated.json, the scene that load()
    // reads. The file exists, so the refusal cannot come from a missing one.
    EXPECT_FALSE(runtime.assets().load<AnimationClip>("../animated"));
    // With no keys to read, sample returns its last argument, the rest value.
    EXPECT_EQ(AnimationClip::sample({}, 1.0f, glm::vec3(1.0f)), glm::vec3(1.0f));
}

// A clip file in an asset folder of its own, loaded as the game loads it.
Result<std::shared_ptr<AnimationClip>> loadClip(const std::string& text) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "animations");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load below reads it.
    std::ofstream(dir.path() / "animations" / "Clip.json") << text;
    Assets assets(dir.path());
    addAnimationLoader(assets);
    return assets.load<AnimationClip>("Clip");
}

TEST(AnimationClipFile, AClipMayLeaveOutItsSchemaVersion) {
    auto clip = loadClip(R"({"length": 2, "loop": false, "scale": [[0, 1, 1, 1], [2, 2, 2, 2]]})");
    ASSERT_TRUE(clip) << clip.error();
    // The text holds no name; the clip takes the one it was loaded by.
    EXPECT_EQ(clip.value()->name, "Clip");
    EXPECT_FALSE(clip.value()->loop);
    // Time 1 is halfway between the keys at 0 and 2, so each axis is 1 + 0.5 * (2 - 1) = 1.5. The
    // rest value of 1 would show that the keys were ignored.
    EXPECT_EQ(AnimationClip::sample(clip.value()->scale, 1.0f, glm::vec3(1.0f)), glm::vec3(1.5f));
}

struct BadClip {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* message;   // expected in the error
};

class AnimationClipErrors : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipErrors, NameTheFileAndTheField) {
    auto clip = loadClip(GetParam().text);
    ASSERT_FALSE(clip) << GetParam().text;
    // The file name is checked apart from the message, which lets the cases below give just the
    // part that differs.
    EXPECT_NE(clip.error().find("Clip.json"), std::string::npos) << clip.error();
    EXPECT_NE(clip.error().find(GetParam().message), std::string::npos) << clip.error();
}

// Key times must rise strictly, so a repeated 0 is refused like a falling time. 1e300 is a valid
// JSON number but beyond the largest float, about 3.4e38, and gets the same message as a length of
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationClipErrors, ::testing::Values(
    BadClip{"NotJson", R"({"length": 1,)", "not valid JSON"},
    BadClip{"NotAnObject", "[]", "at (top): expected an object"},
    BadClip{"OtherVersion", R"({"schemaVersion": 2, "length": 1})", "at schemaVersion: expected schema version 1"},
    BadClip{"NoLength", R"({"schemaVersion": 1})", "at length: expected a length in seconds above 0"},
    BadClip{"ZeroLength", R"({"length": 0})", "at length: expected a length in seconds above 0"},
    BadClip{"LengthBeyondFloat", R"({"length": 1e300})", "at length: expected a length in seconds above 0"},
    BadClip{"LengthAsText", R"({"length": "4"})", "at length: expected a number"},
    BadClip{"LoopAsNumber", R"({"length": 1, "loop": 1})", "at loop: expected a boolean"},
    BadClip{"TrackNotArray", R"({"length": 1, "position": {}})", "at position: expected an array"},
    BadClip{"ShortKey", R"({"length": 1, "position": [[0, 1, 2]]})", "at position[0]: expected [time, x, y, z]"},
    BadClip{"KeyWithText", R"({"length": 1, "rotation": [[0, "x", 0, 0]]})", "at rotation[0]: expected [time, x, y, z]"},
    BadClip{"NegativeTime", R"({"length": 1, "scale": [[-1, 1, 1, 1]]})",
            "at scale[0]: expected key times that are finite, from 0 and rising"},
    BadClip{"RepeatedTime", R"({"length": 1, "position": [[0, 0, 0, 0], [0, 1, 0, 0]]})", "at position[1]: expected key times"},
    BadClip{"FallingTime", R"({"length": 4, "position": [[0, 0, 0, 0], [2, 0, 0, 0], [1, 0, 0, 0]]})",
            "at position[2]: expected key times"},
    BadClip{"UnknownField", R"({"length": 1, "speed": 2})",
            "at speed: expected a known field: one of length, loop, position, rotation, scale"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bayline
