// The garage's scene helpers by scene name: in a scene whose name contains "Garage"
// (case-sensitive) the menu camera and a shared object's camera rig switch off, elsewhere
// they stay; and the phone panel's show, hide and toggle operations.
#include <gtest/gtest.h>

#include <string>

#include "garage/phone_menu.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"

namespace bayline::garage {
namespace {

const std::string kFixture = std::string(BAYLINE_TEST_FIXTURES) + "/garage/scene_helpers.json";

TEST(SceneHelpers, AGarageSceneSwitchesOffTheMenuCameraAndASharedRig) {
    struct Case { const char* scene; bool garage; };
    const Case cases[] = {{"Garage", true}, {"NightGarage2", true}, {"Day_Scene", false}, {"garage", false}};
    for (const Case& c : cases) {
        test::GameSession game;
        auto loaded = game.runtime().loadSceneFileNow(kFixture, c.scene, 0);
        ASSERT_TRUE(loaded) << loaded.error();
        game.act("frames 1");
        EXPECT_EQ(game.runtime().findPath("MenuCam")->activeSelf(), !c.garage) << c.scene;
        EXPECT_EQ(game.runtime().findPath("SharedRig")->activeSelf(), !c.garage) << c.scene;
    }
}

TEST(SceneHelpers, PhonePanelButtonsShowHideAndToggle) {
    test::GameSession game;
    ASSERT_TRUE(game.runtime().loadSceneFileNow(kFixture, "Garage", 0));
    auto* phone = game.runtime().findPath("Helpers")->getComponent<PhoneMenu>();
    GameObject* apps = game.runtime().findPath("Phone/Apps");
    phone->SetTrue(apps);
    EXPECT_TRUE(apps->activeSelf());
    phone->ToggleObject(apps);
    EXPECT_FALSE(apps->activeSelf());
    phone->ToggleObject(apps);
    phone->SetFalse(apps);
    EXPECT_FALSE(apps->activeSelf());
    phone->LoadLevel("Menu");   // bound by some buttons; it does nothing
    phone->SetTrue(nullptr);
    game.act("frames 2");
    EXPECT_EQ(game.runtime().activeScene()->name(), "Garage");
}

}  // namespace
}  // namespace bayline::garage
