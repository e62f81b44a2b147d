// The garage's customise view on the real game: the orbit camera and the garage camera
// never drive the main camera together, the paint editor takes the orbit's input while it
// is shown, edits the paint of the car on show (after a browse step too), leaves the
// palette's colour alone when it refreshes, mirrors the material into its controls within
// a second, and switches the reflection choices when decals join the flakes.
#include <gtest/gtest.h>

#include <string>

#include "cameras/garage_camera.hpp"
#include "cameras/my_camera.hpp"
#include "effects/runtime_edit.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"
#include "support/game_session.hpp"

namespace bayline::garage {
namespace {

constexpr const char* kShowroom = "Canvas/Showroom";

class ShowroomTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.act("load Menu");   // a new player's defaults: car 0 owned
        game.act("load Garage");
        game.act("frames 2");
    }
    bool enabled(const std::string& component) { return game.query("get \"Main Camera\" " + component + ".enabled").asBool(); }
    effects::RuntimeEdit& editor() {
        auto* e = game.runtime().findPath(kShowroom)->getComponent<effects::RuntimeEdit>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    cameras::MyCamera& orbit() { return *game.runtime().findWithTag("MainCamera")->getComponent<cameras::MyCamera>(); }
    // The paint material the car on show draws with.
    std::shared_ptr<render::Material> shownPaint() {
        GameObject* body = game.runtime().findPath("Turntable/CarPoint")->children().front()->findChild("Body");
        return body->getComponent<render::MeshRenderer>()->material();
    }
    void open() {
        game.act("click Canvas/Main/Controls/Customise");
        game.act("frames 2");
    }
    void openEditor() {
        game.act("click Canvas/Showroom/View/Paint");
        game.act("frames 2");
    }
    test::GameSession game;
};

TEST_F(ShowroomTest, OneCameraDrivesTheMainCameraAtATime) {
    EXPECT_TRUE(enabled("GarageCamera"));
    EXPECT_FALSE(enabled("MyCamera"));
    open();
    EXPECT_TRUE(game.query("get Canvas/Showroom/View active").asBool());
    EXPECT_FALSE(enabled("GarageCamera"));
    EXPECT_TRUE(enabled("MyCamera"));
    EXPECT_EQ(orbit().Rotation.targetObject.get(), game.runtime().findWithTag("Player"));
    game.act("click Canvas/Showroom/View/Done");
    EXPECT_TRUE(enabled("GarageCamera"));
    EXPECT_FALSE(enabled("MyCamera"));
    EXPECT_TRUE(game.query("get Canvas/Main active").asBool());
}

TEST_F(ShowroomTest, ACarThePlayerDoesNotOwnOpensNoCustomiseView) {
    game.act("call GarageManager VehicleSelect.NextCar");
    game.act("frames 2");
    open();
    EXPECT_FALSE(game.query("get Canvas/Showroom/View active").asBool());
    EXPECT_TRUE(enabled("GarageCamera"));
    EXPECT_FALSE(enabled("MyCamera"));
}

TEST_F(ShowroomTest, TheEditorTakesTheOrbitInputWhileShownAndGivesItBack) {
    open();
    EXPECT_TRUE(orbit().Rotation.GetInput);
    openEditor();
    EXPECT_FALSE(orbit().Rotation.GetInput);
    game.act("click Canvas/Showroom/View/Paint");
    EXPECT_TRUE(orbit().Rotation.GetInput);
    openEditor();
    game.act("click Canvas/Showroom/View/Done");   // closing the view closes the editor too
    EXPECT_FALSE(game.query("get Canvas/Showroom/Editor active").asBool());
    EXPECT_TRUE(orbit().Rotation.GetInput);
}

TEST_F(ShowroomTest, ASliderChangesThePaintAtOnceAndReadsBackChangesWithinASecond) {
    open();
    openEditor();
    game.act("call Canvas/Showroom RuntimeEdit.Metallic 0.25");
    EXPECT_FLOAT_EQ(shownPaint()->getFloat("_Metallic"), 0.25f);
    shownPaint()->setFloat("_FlakesSize", 0.8f);   // changed elsewhere
    game.act("seconds 1.1");
    EXPECT_FLOAT_EQ(editor()._FlakesSize->value(), 0.8f);
    EXPECT_FLOAT_EQ(editor()._Metallic->value(), 0.25f) << "the slider keeps its position at the refresh";
}

TEST_F(ShowroomTest, ThePaletteStillRepaintsAfterTheEditorAndTheEditorFollowsABrowse) {
    open();
    openEditor();
    game.act("click Canvas/Showroom/Editor/Base/Paint/S5");   // the blue swatch
    game.act("call Canvas/Showroom RuntimeEdit.Glossiness 0.4");
    // The palette paints the car's own material instance, as the garage's colour picker does.
    const Color green{0.1f, 0.6f, 0.2f, 1.0f};
    shownPaint()->setColor(green);
    game.act("seconds 2.2");   // two refreshes: they read, never write
    EXPECT_EQ(shownPaint()->color(), green);
    EXPECT_FLOAT_EQ(shownPaint()->getFloat("_Glossiness"), 0.4f);

    game.act("click Canvas/Showroom/View/Done");
    game.act("set-pref int Car1 3");   // the second car is the player's too
    game.act("call GarageManager VehicleSelect.NextCar");
    game.act("frames 2");
    open();
    openEditor();
    game.act("call Canvas/Showroom RuntimeEdit.Metallic 0.05");
    EXPECT_FLOAT_EQ(shownPaint()->getFloat("_Metallic"), 0.05f) << "the new car's paint";
    EXPECT_EQ(editor().Mat, shownPaint());
}

TEST_F(ShowroomTest, DecalsBesideFlakesSwitchTheReflectionChoicesToTheDecalPair) {
    open();
    openEditor();
    auto paint = shownPaint();
    paint->enableKeyword("FLAKES");
    paint->disableKeyword("DECALS");
    game.act("seconds 1.1");
    ui::Dropdown* choices = editor()._ReflectionColorOver.get();
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->options, (std::vector<std::string>{"Over Flakes", "Under Flakes"}));
    EXPECT_TRUE(game.query("get Canvas/Showroom/Editor/Flakes/DecalsOver activeSelf").asBool());
    game.act("click Canvas/Showroom/Editor/Tabs/Decals");
    game.act("click Canvas/Showroom/Editor/Decals/DecalsOn/Switch");
    EXPECT_TRUE(paint->isKeywordEnabled("DECALS"));
    game.act("seconds 1.1");
    EXPECT_EQ(choices->options, (std::vector<std::string>{"Over Decals", "Under Decals"}));
    paint->disableKeyword("FLAKES");
    paint->disableKeyword("DECALS");
    game.act("seconds 1.1");
    EXPECT_FALSE(choices->gameObject().activeSelf());
}

}  // namespace
}  // namespace bayline::garage
