// The showroom's orbit camera: its rules as a table (angle clamps, zoom limits, idle drift,
// drags, the glide and the enable flag), picking a new target by tag and layer through the
// physics ray cast, and obstacles fading out while in the way and back once out of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cameras/camera_world.hpp"
#include "cameras/my_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace bayline::cameras {
namespace {

// One turn at most is added or taken off before clamping: -370 becomes -10, but -725 becomes -365
// and is then held at -360. Both orbit classes must follow the same rule.
TEST(OrbitClampAngle, WrapsOneTurnThenClamps) {
    struct Case { float angle, min, max, expected; };
    for (const Case& c : std::vector<Case>{{-370, -360, 360, -10}, {370, -360, 360, 10}, {30, 0, 20, 20}, {-5, -3, 25, -3},
                                           {12, -3, 25, 12}, {-725, -360, 360, -360}}) {
        EXPECT_FLOAT_EQ(CamRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

// A camera orbiting a target at the origin; every physics step is one run of the orbit.
struct OrbitRig {
    // Places the camera 8 metres behind the target and 3 above it, looking along +z and 15 degrees
    // down.
    OrbitRig() {
        // Installed first, because the orbit advances with the physics steps.
        physics::installPhysicsWorld(world.runtime, {});
        target = &world.runtime.createObject("Target");
        GameObject& cam = world.runtime.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0.0f, 3.0f, -8.0f});
        cam.transform().setEulerAngles({15.0f, 0.0f, 0.0f});
        cam.addComponent<render::Camera>();
        orbit = &cam.addComponent<MyCamera>();
        // Assigned before the first frame; with no target the set-up would look for a car or make
        // a target of its own.
        orbit->Rotation.targetObject.reset(target);
        camera = &cam;
    }
    CamRotation& rules() { return orbit->Rotation; }
    // Frames of 0.02 s: one orbit run each.
    void runs(int n) { world.frames(n, 0.02f); }
    // Arrange stays true while the camera glides to its orbit. The cap of 600 runs, 12 seconds,
    // turns a glide that doesn't end into a failure instead of a hang.
    void settle() {
        for (int i = 0; i < 600 && rules().Arrange; ++i) runs(1);
        ASSERT_FALSE(rules().Arrange) << "the glide never ended";
    }

    CameraWorld world;
    GameObject* target = nullptr;
    GameObject* camera = nullptr;
    MyCamera* orbit = nullptr;
};

// The rig is kept apart from the test fixture so that a test can also build further rigs of its
// own, as RulesTable does for each row.
class Orbit : public ::testing::Test, public OrbitRig {};

// One row of the table: configure adjusts the rules before the glide, input acts before each run,
// and check compares the result with the yaw held before the first run. An empty configure or
// input is skipped.
struct OrbitCase {
    std::string name;
    std::function<void(CamRotation&)> configure;
    std::function<void(CameraWorld&, int run)> input;   // per run
    int runs;
    std::function<void(const CamRotation&, float yawBefore)> check;
};

TEST_F(Orbit, RulesTable) {
    // Distances begin at 8 and are limited to 7 and 12. For the single notch, 0.1 * 0.02 * 40 * 8
    // = 0.64 comes off, leaving 7.36; the same notch takes off less when the camera is nearer. The
    // drift rows lie on both sides of the 50 idle runs: none at 50, some at 55.
    const std::vector<OrbitCase> cases{
        {"scrolling in stops at the nearest distance", {},
         [](CameraWorld& w, int) { w.input().addScroll({0.0f, 5.0f}); }, 100,
         [](const CamRotation& r, float) { EXPECT_FLOAT_EQ(r.desiredDistance, 7.0f); EXPECT_NEAR(r.currentDistance, 7.0f, 0.05f); }},
        {"scrolling out stops at the farthest distance", {},
         [](CameraWorld& w, int) { w.input().addScroll({0.0f, -5.0f}); }, 100,
         [](const CamRotation& r, float) { EXPECT_FLOAT_EQ(r.desiredDistance, 12.0f); }},
        {"one notch in shortens in proportion to the distance", {},
         [](CameraWorld& w, int run) { if (run == 0) w.input().addScroll({0.0f, 1.0f}); }, 1,
         [](const CamRotation& r, float) { EXPECT_NEAR(r.desiredDistance, 8.0f - 0.1f * 0.02f * 40.0f * 8.0f, 1e-4f); }},
        {"without input no zoom is read", [](CamRotation& r) { r.GetInput = false; },
         [](CameraWorld& w, int) { w.input().addScroll({0.0f, 5.0f}); }, 20,
         [](const CamRotation& r, float) { EXPECT_FLOAT_EQ(r.desiredDistance, 8.0f); }},
        {"no drift within 50 runs of rest", {}, {}, 50,
         [](const CamRotation& r, float yaw) { EXPECT_FLOAT_EQ(r.RoationMinMax.x, yaw); EXPECT_FLOAT_EQ(r.idleSmooth, 0.0f); }},
        {"drift starts after 50 runs", {}, {}, 55,
         [](const CamRotation& r, float yaw) { EXPECT_GT(r.RoationMinMax.x, yaw); EXPECT_GT(r.idleSmooth, 0.0f); }},
        {"drift speeds up to idleSpeed x 0.001 a run", {}, {}, 1500,
         [](const CamRotation& r, float) { EXPECT_FLOAT_EQ(r.idleSmooth, 1.0f); }},
        {"idle rotation off: no drift", [](CamRotation& r) { r.idleRotation = false; }, {}, 300,
         [](const CamRotation& r, float yaw) { EXPECT_FLOAT_EQ(r.RoationMinMax.x, yaw); }},
        {"a drag turns by the mouse times the sensitivity",
         {},
         [](CameraWorld& w, int run) {
             // The pointer is placed first and the button pressed one run later, so the jump to
             // (400, 300) isn't taken for a drag.
             if (run == 0) w.input().setMousePosition({400, 300});
             else if (run == 1) w.input().setMouseButton(0, true);
             else w.input().setMousePosition({400.0f + 10.0f * (run - 1), 300.0f});
         },
         12,
         [](const CamRotation& r, float yaw) {
             // Runs 2 to 11 move the pointer 10 pixels each, and each turns the camera by 10 * 0.1
             // * 200 * 0.02 = 4 degrees, 40 in all.
             EXPECT_NEAR(r.RoationMinMax.x - yaw, 10 * 10 * 0.1f * 200.0f * 0.02f, 0.01f);
             // Dragging keeps resetting the idle timer, so drift can't add to the measured yaw.
             EXPECT_FLOAT_EQ(r.idleTimer, 0.0f);
         }},
        {"dragging up and down holds the pitch within its limits",
         {},
         [](CameraWorld& w, int run) {
             if (run == 0) w.input().setMousePosition({400, 300});
             else if (run == 1) w.input().setMouseButton(0, true);
             else w.input().setMousePosition({400.0f, 300.0f + (run < 40 ? 40.0f : -40.0f) * run});
         },
         80, [](const CamRotation& r, float) { EXPECT_GE(r.RoationMinMax.y, -3.0f); EXPECT_LE(r.RoationMinMax.y, 25.0f); }},
    };
    for (const OrbitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps zoom, yaw and settings from leaking into the next.
        OrbitRig fresh;
        if (c.configure) c.configure(fresh.rules());
        // The glide must be over first, or its movement would mix with the rule under test.
        fresh.settle();
        const float yaw = fresh.rules().RoationMinMax.x;
        // The runs spent settling count as idle too; without this reset the drift rows would start
        // part way through their 50 runs.
        fresh.rules().idleTimer = fresh.rules().idleSmooth = 0.0f;
        for (int run = 0; run < c.runs; ++run) {
            // Input goes in before the run that is to read it.
            if (c.input) c.input(fresh.world, run);
            fresh.runs(1);
        }
        c.check(fresh.rules(), yaw);
        fresh.world.input().setMouseButton(0, false);
    }
}

TEST_F(Orbit, GlidesToItsOrbitAndEndsTheGlideWithinTheOptimizer) {
    // The glide is pending from the outset, before a single run.
    EXPECT_TRUE(rules().Arrange);
    settle();
    const glm::vec3 off = glm::abs(camera->transform().position() - rules().position);
    // The offset is compared axis by axis, as the tolerance applies to each axis and not to the
    // straight distance.
    EXPECT_LT(off.x, rules().Optimizer);
    EXPECT_LT(off.y, rules().Optimizer);
    EXPECT_LT(off.z, rules().Optimizer);
    runs(1);   // once arrived it stands at the orbit position
    EXPECT_NEAR(glm::distance(camera->transform().position(), rules().position), 0.0f, 1e-4f);
}

TEST_F(Orbit, DisabledItFreezesAndGlidesBackWhenEnabled) {
    settle();
    rules().SetEnable(false);
    // Moves the camera by hand, far off its orbit; a run that still wrote the pose would undo
    // this.
    camera->transform().setPosition({20.0f, 5.0f, 0.0f});
    runs(30);
    EXPECT_EQ(camera->transform().position(), glm::vec3(20.0f, 5.0f, 0.0f));
    // While disabled the orbit marks a glide as due, so switching it on again brings the camera
    // back smoothly instead of in one jump.
    EXPECT_TRUE(rules().Arrange);
    rules().ToggleEnable();
    settle();
    // The glide ends when each axis is within Optimizer, so a small distance may remain.
    EXPECT_LT(glm::distance(camera->transform().position(), rules().position), 1.0f);
}

TEST_F(Orbit, AGoneTargetGivesWayToTheCarOnShow) {
    settle();
    // Destroyed at once, so the very next run finds the target gone.
    world.runtime.destroyImmediate(*target);
    GameObject& car = world.runtime.createObject("Car");
    car.tag = "Player";
    car.transform().setPosition({3.0f, 0.0f, 0.0f});
    runs(1);
    // The object tagged "Player" becomes the new target, and a fresh glide leads to it.
    EXPECT_EQ(rules().targetObject.get(), &car);
    EXPECT_TRUE(rules().Arrange);
}

TEST(OrbitSetUp, WithoutTargetOrPlayerItMakesACamTargetInFront) {
    // The expected distance also picks the component: 8 metres for MyCamera, 5 for CameraRotate.
    for (const float expected : {8.0f, 5.0f}) {
        CameraWorld world;
        GameObject& cam = world.runtime.createObject("Main Camera");
        cam.transform().setPosition({1.0f, 2.0f, 3.0f});
        if (expected == 8.0f) cam.addComponent<MyCamera>();
        else cam.addComponent<CameraRotate>();
        world.frames(1);
        GameObject* made = world.runtime.findPath("Cam Target");
        ASSERT_NE(made, nullptr);
        // The unrotated camera at (1, 2, 3) looks along +z, so the target is made at (1, 2, 11) or
        // (1, 2, 8).
        EXPECT_NEAR(glm::distance(made->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f + expected)), 0.0f, 1e-4f) << expected;
    }
}

// ---------------------------------------------------------------- picking

TEST(OrbitPicking, MatchesByTagAndLayer) {
    struct Case { int layer; std::string tag; int objectLayer; std::string objectTag; bool matches; };
    // With layer 8 the object must be on that layer as well as carry the tag. With layer 0 the
    // layer isn't compared: an object on layer 5 passes with the right tag and fails with another.
    const std::vector<Case> cases{
        {8, "Player", 8, "Player", true}, {8, "Player", 0, "Player", false}, {8, "Player", 8, "Untagged", false},
        {0, "Player", 5, "Player", true}, {0, "Player", 5, "Other", false},
        {8, "", 8, "Anything", true},     {8, "", 3, "Anything", false}};
    for (const Case& c : cases) {
        Rays rays;
        rays.layer = c.layer;
        rays.Tag = c.tag;
        CameraWorld world;
        GameObject& object = world.runtime.createObject("Part");
        object.layer = c.objectLayer;
        object.tag = c.objectTag;
        EXPECT_EQ(rays.matches(object), c.matches) << "layer " << c.layer << " tag '" << c.tag << "' vs " << c.objectLayer << " '"
                                                   << c.objectTag << "'";
    }
}

class Picking : public Orbit {
protected:
    // The wheel has both the tag and the layer the caster asks for, the door only the tag, so a
    // tap on each covers a hit that counts and one that doesn't.
    Picking() {
        // Drift would keep moving the camera while a test compares its pose.
        rules().idleRotation = false;
        wheel = &part("Wheel", {2.0f, 0.5f, 0.0f}, 8, "Player");
        door = &part("Door", {-2.0f, 0.5f, 0.0f}, 0, "Player");
        runs(2);   // the colliders join the world
        // Done last, so taps start with the camera at rest and Arrange false; a true value
        // afterwards must come from the tap.
        settle();
    }
    GameObject& part(const std::string& name, const glm::vec3& at, int layer, const std::string& tag) {
        GameObject& o = world.runtime.createObject(name);
        o.layer = layer;
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<physics::BoxCollider>();
        return o;
    }
    // Projects the object's position to the screen, so the ray through that pixel leads back to it
    // from wherever the camera stands.
    void tapOn(const GameObject& o) {
        const glm::vec3 screen = camera->getComponent<render::Camera>()->worldToScreenPoint(o.transform().position());
        world.input().setMousePosition({screen.x, screen.y});
        world.input().setMouseButton(0, true);
        runs(1);
        world.input().setMouseButton(0, false);
        // A run with the button up separates this tap from the next, which would otherwise look
        // like one long press.
        runs(1);
    }
    GameObject* wheel = nullptr;
    GameObject* door = nullptr;
};

TEST_F(Picking, OnlyAnObjectOfTheTagAndLayerRetargetsAndTheCameraGlidesToIt) {
    tapOn(*door);   // tagged "Player" but on layer 0
    EXPECT_EQ(rules().targetObject.get(), target);
    // The hit is remembered even when its layer rules it out as a target.
    EXPECT_EQ(orbit->RaysCaster.hitted.get(), door);
    EXPECT_FALSE(rules().Arrange);
    tapOn(*wheel);
    EXPECT_EQ(rules().targetObject.get(), wheel);
    EXPECT_TRUE(rules().Arrange);
    settle();
    // The glide stops within its tolerance; one more run puts the camera on the orbit position
    // itself.
    runs(1);
    EXPECT_NEAR(glm::distance(camera->transform().position(), rules().position), 0.0f, 1e-3f);
}

TEST_F(Picking, AFingerPicksAsTheMouseDoes) {
    const glm::vec3 screen = camera->getComponent<render::Camera>()->worldToScreenPoint(wheel->transform().position());
    world.input().queueTouch(input::PointerPhase::Down, 7, {screen.x, screen.y});
    // A single run with the finger down is enough to pick, with no need for the release.
    runs(1);
    EXPECT_EQ(rules().targetObject.get(), wheel);
    EXPECT_TRUE(rules().Arrange);
    world.input().queueTouch(input::PointerPhase::Up, 7, {screen.x, screen.y});
    runs(1);
}

TEST_F(Picking, ATapOnTheCurrentTargetDoesNotRestartTheGlide) {
    tapOn(*wheel);
    // The glide to the wheel must be finished first, or Arrange would be true for that reason
    // alone.
    settle();
    tapOn(*wheel);
    EXPECT_FALSE(rules().Arrange);
    EXPECT_EQ(rules().targetObject.get(), wheel);
}

TEST_F(Picking, ATapOnNothingForgetsTheLastHit) {
    tapOn(*door);
    // Without a recorded hit beforehand, finding null at the end would prove nothing.
    ASSERT_EQ(orbit->RaysCaster.hitted.get(), door);
    world.input().setMousePosition({2.0f, 700.0f});   // the sky
    world.input().setMouseButton(0, true);
    runs(1);
    EXPECT_EQ(orbit->RaysCaster.hitted.get(), nullptr);
}

// ---------------------------------------------------------------- fading

class Fading : public Orbit {
protected:
    // The line of sight runs along z from -10 to the target at 0. The hedge at -5 stands on it and
    // the pillar, 30 metres to the side, doesn't. Fading goes on even though the orbit itself is
    // disabled.
    Fading() {
        rules().SetEnable(false);   // the camera stands still, looking along +z
        camera->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        first = &wall("Hedge", {0.0f, 0.0f, -5.0f});
        second = &wall("Pillar", {30.0f, 0.0f, 0.0f});
    }
    GameObject& wall(const std::string& name, const glm::vec3& at) {
        GameObject& o = world.runtime.createObject(name);
        o.tag = "obstacle";
        o.transform().setPosition(at);
        // The check for obstacles is a ray cast, so a wall needs a collider as well as something
        // to draw.
        o.addComponent<physics::BoxCollider>();
        auto& renderer = o.addComponent<render::MeshRenderer>();
        // Each wall gets a material object of its own, so fading one can't change the other.
        renderer.setSharedMaterial(std::make_shared<render::Material>("Hedge"));
        return o;
    }
    static float transparency(GameObject& o) {
        auto m = o.getComponent<render::MeshRenderer>()->material();
        // A material whose transparency hasn't been set yet counts as fully opaque, 1.
        return m->floats().contains("_Transparency") ? m->getFloat("_Transparency") : 1.0f;
    }
    GameObject* first = nullptr;
    GameObject* second = nullptr;
};

TEST_F(Fading, AnObstacleInTheWayFadesOutAndBackOnceOutOfIt) {
    world.seconds(0.9f);
    EXPECT_FLOAT_EQ(transparency(*first), 1.0f);   // the first check comes after one second
    // At 3.9 seconds in all, the hedge has been found and has had nearly three seconds to fade.
    world.seconds(3.0f);
    EXPECT_EQ(orbit->obstacle.get(), first);
    EXPECT_LT(transparency(*first), 0.05f);
    first->transform().setPosition({-30.0f, 0.0f, 0.0f});
    world.seconds(5.0f);
    EXPECT_FLOAT_EQ(transparency(*first), 1.0f);
    // Once back at full opacity the obstacle is dropped from the list, so it isn't processed
    // further.
    EXPECT_TRUE(orbit->faded().empty());
}

TEST_F(Fading, AnObstacleBehindTheTargetStaysOpaque) {
    // On the camera's axis but 16 metres away, while the target is at 10: the check must end at
    // the target.
    first->transform().setPosition({0.0f, 0.0f, 6.0f});   // beyond the target at the origin
    world.seconds(4.0f);
    EXPECT_FLOAT_EQ(transparency(*first), 1.0f);
    EXPECT_EQ(orbit->obstacle.get(), nullptr);
}

TEST_F(Fading, EveryObstacleFadedBeforeComesBackNotOnlyTheLastOne) {
    world.seconds(4.0f);
    // The hedge has to be faded first, or its full opacity at the end would say nothing about
    // coming back.
    ASSERT_LT(transparency(*first), 0.05f);
    // The first moves away and the second steps into the line of sight.
    first->transform().setPosition({-30.0f, 0.0f, 0.0f});
    // Both changes happen before the next check, so obstacle passes straight from the hedge to the
    // pillar, with no moment of clear view between them.
    second->transform().setPosition({0.0f, 0.0f, -6.0f});
    world.seconds(5.0f);
    EXPECT_EQ(orbit->obstacle.get(), second);
    EXPECT_LT(transparency(*second), 0.05f);
    // obstacle holds just the latest wall, so the hedge can only recover through the list of faded
    // ones.
    EXPECT_FLOAT_EQ(transparency(*first), 1.0f);
}

}  // namespace
}  // namespace bayline::cameras
