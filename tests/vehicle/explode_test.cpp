/*
 * Runs a model scene frame by frame and checks how key E moves its parts between their closed and
 * exploded poses. The fixture registers the component types and adds the input service before a
 * scene is loaded. A glide test then calls loadModel, works the key through releaseKey or keys,
 * and advances the game with frames before it reads transforms. The last test loads a scene of its
 * own and expects the load to fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "support/temp_dir.hpp"
#include "vehicle/explode_part.hpp"
#include "vehicle/explode_part_manager.hpp"
#include "garage/customise_registration.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle_test_constants.hpp"

namespace bayline::vehicle {
namespace {


class ExplodedView : public ::testing::Test {
protected:
    ExplodedView() : runtime(RuntimeSettings{}) {
        registerVehicleComponents(runtime.registry());
        garage::registerCustomiseComponents(runtime.registry());   // the car carries its parts, paint and plates
        // The runtime owns the Input; keys only borrows it, so it is valid as long as runtime
        // lives.
        keys = &runtime.addService(std::make_unique<input::Input>());
    }
    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, not
    // the test that called it.
    void loadModel() {
        auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/vehicle/explode_model.json", "Model", 0);
        ASSERT_TRUE(r) << r.error();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(kFrame);
    }
    // Gives each key state a frame of its own, so the press is seen before the release.
    void releaseKey() {
        keys->setKeyState(input::Key::E, true);
        frames(1);
        keys->setKeyState(input::Key::E, false);
        frames(1);
    }
    // Looks the path up on each call and dereferences the result unchecked, so the scene must be
    // loaded first.
    [[nodiscard]] Transform& part(const char* path) const { return runtime.findPath(path)->transform(); }
    [[nodiscard]] ExplodePartManager& manager() const {
        return *runtime.findPath("Model")->getComponent<ExplodePartManager>();
    }

    Runtime runtime;
    input::Input* keys = nullptr;
};

TEST_F(ExplodedView, TheFirstReleaseGlidesEveryPartToItsExplodedPose) {
    loadModel();
    ASSERT_EQ(manager().m_explodeParts.size(), 2u);   // the part under the inactive object too
    // The model starts closed with its direction at Reverse, so the first release flips it to
    // Forward.
    EXPECT_EQ(manager().m_currentDirection, ExplodePartManager::AnimationDirection::Reverse);
    releaseKey();
    EXPECT_EQ(manager().m_currentDirection, ExplodePartManager::AnimationDirection::Forward);
    frames(30);
    // Half way through the glide the sine ease is at half the distance.
    EXPECT_NEAR(manager().m_animationProgress, 0.5f, kFrame);
    // Half of the hood's 2 units; one frame of progress error shifts it by at most 2 x pi / 2 x
    // kFrame, about 0.052 at 60 frames per second.
    EXPECT_NEAR(part("Model/Hood").localPosition.y, 1.0f, 0.06f);
    frames(40);   // past the end of the glide
    EXPECT_FLOAT_EQ(manager().m_animationProgress, 1.0f);
    EXPECT_EQ(part("Model/Hood").localPosition, glm::vec3(0, 2, 0));
    EXPECT_EQ(part("Model/Hood").localScale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(glm::degrees(glm::angle(part("Model/Hood").localRotation)), 90.0f, 1e-3f);
    EXPECT_EQ(part("Model/Engine/Bolt").localPosition, glm::vec3(1, 0, 3));
}

TEST_F(ExplodedView, ASecondReleaseTurnsThePartsBackFromWhereTheyAre) {
    loadModel();
    releaseKey();
    frames(24);
    float previous = part("Model/Engine/Bolt").localPosition.z;
    float highest = previous;
    // The fastest a part moves: its distance x the ease's peak slope (pi / 2) per second.
    const float maxStep = 3.0f * 1.5708f * kFrame * 1.05f;
    // The release comes one frame into the loop, so the bolt still moves outwards at first and
    // highest has to follow it.
    keys->setKeyState(input::Key::E, true);
    for (int i = 0; i < 90; ++i) {
        if (i == 1) keys->setKeyState(input::Key::E, false);
        frames(1);
        const float z = part("Model/Engine/Bolt").localPosition.z;
        // A jump to either end pose in mid-glide would exceed this limit.
        EXPECT_LE(std::abs(z - previous), maxStep) << "frame " << i;
        highest = std::max(highest, z);
        previous = z;
    }
    EXPECT_LT(highest, 3.0f * 0.8f);   // it turned back well before the exploded pose
    EXPECT_EQ(manager().m_animationProgress, 0.0f);
    EXPECT_EQ(part("Model/Engine/Bolt").localPosition, glm::vec3(1, 0, 0));
    EXPECT_EQ(part("Model/Hood").localPosition, glm::vec3(0, 0, 0));
}

TEST_F(ExplodedView, AGlideOfNoLengthIsRefused) {
    test::TempDir dir;
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(dir.path() / "m.json")
        << R"({"schemaVersion": 1, "objects": [{"name": "Model", "components": [{"type": "ExplodePartManager", "m_animationTime": 0}]}]})";
    auto r = runtime.loadSceneFileNow(dir.path() / "m.json", "M", 0);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("ExplodePartManager on \"Model\" is refused: m_animationTime must be greater than 0"),
              std::string::npos)
        << r.error();
}

}  // namespace
}  // namespace bayline::vehicle
