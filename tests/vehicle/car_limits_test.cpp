/*
 * Writes small car scenes as JSON and checks that the loader accepts a sound car and turns down a
 * faulty one with an error naming file, car and fault. CarShape says how a car departs from a
 * working one, carScene turns that into text, and load saves it in a temporary directory and hands
 * it to a CarWorld. The last test goes round the loader and builds its car from calls, so there
 * the refusal comes from the running controller and is read from the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"
#include "vehicle/car_world.hpp"

namespace bayline::vehicle {
namespace {

// A car written out in full (no template), with the parts a case leaves out missing.
struct CarShape {
    int wheels = 4;          // entries of Wheel_Colliders
    int models = 4;          // entries of Wheel_Transforms
    int gears = 10;
    // Kept apart from gears so that the list and the number can disagree: 10 gears with 9 entries
    // is refused.
    int gearEntries = 10;    // entries of gearsPower
    float nextGearSpeed = 300.0f;
    bool rigidbody = true;
    int unsetWheel = -1;     // a Wheel_Colliders entry written as null
};

std::string carScene(const CarShape& c) {
    std::string wheels, models, gears, objects;
    // The default unsetWheel of -1 matches no index; with 2 the third entry becomes a bare null
    // instead of a quoted path.
    for (int i = 0; i < c.wheels; ++i)
        wheels += fmt::format("{}{}", i ? ", " : "", i == c.unsetWheel ? "null" : fmt::format("\"Car/W{}\"", i));
    for (int i = 0; i < c.models; ++i) models += fmt::format("{}\"Car/M{}\"", i ? ", " : "", i);
    for (int i = 0; i < c.gearEntries; ++i) gears += fmt::format("{}0.1", i ? ", " : "");
    // All four wheel objects are written whatever c.wheels says, so a short list still names
    // objects that exist. The first two are in front and odd ones at +x: W0 has x -0.85 and z
    // 1.35, W3 has x 0.85 and z -1.35.
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? 0.85f : -0.85f, z = i < 2 ? 1.35f : -1.35f;
        objects += fmt::format(R"({{"name": "W{0}", "transform": {{"position": [{1}, -0.15, {2}]}},
                                    "components": [{{"type": "WheelCollider", "radius": 0.35}}]}},
                                   {{"name": "M{0}"}},)",
                               i, x, z);
    }
    // Doubled braces come out of fmt as single ones. The comma the loop leaves at the end is cut
    // off, since JSON allows none before the closing bracket.
    return fmt::format(R"({{"schemaVersion": 1, "objects": [{{
        "name": "Car", "tag": "Player", "transform": {{"position": [0, 0.6, 0]}},
        "components": [{}{{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}},
          {{"type": "VehicleController2017", "canControll": true, "Wheel_Colliders": [{}], "Wheel_Transforms": [{}],
            "numberOfGears": {}, "gearsPower": [{}], "nextGearSpeed": {}}}],
        "children": [{}]}}]}})",
                       c.rigidbody ? R"({"type": "Rigidbody", "mass": 1200}, )" : "", wheels, models, c.gears, gears,
                       c.nextGearSpeed, objects.substr(0, objects.size() - 1));
}

class CarScene : public ::testing::Test {
protected:
    Result<void> load(const CarShape& shape) {
        const auto file = dir.path() / "car.json";
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before the loader opens the file.
        std::ofstream(file) << carScene(shape);
        return world.runtime.loadSceneFileNow(file, "Car", 0);
    }
    // Declared before world and so destroyed after it: the directory outlives the runtime that
    // read from it.
    test::TempDir dir;
    CarWorld world;
};

TEST_F(CarScene, AWellFormedCarLoadsAndStarts) {
    auto r = load({});
    ASSERT_TRUE(r) << r.error();
    world.frames(2);
    EXPECT_FALSE(world.controller().refused());
    EXPECT_EQ(VehicleController2017::instance.get(), &world.controller());
}

struct BadCar {
    const char* name;
    CarShape shape;
    const char* fault;
};

void PrintTo(const BadCar& c, std::ostream* os) { *os << c.name; }

class RefusedCar : public CarScene, public ::testing::WithParamInterface<BadCar> {};

TEST_P(RefusedCar, TheLoaderNamesTheCarAndTheFault) {
    auto r = load(GetParam().shape);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("car.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("VehicleController2017 on \"Car\" is refused"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(GetParam().fault), std::string::npos) << r.error();
    EXPECT_EQ(world.runtime.activeScene(), nullptr);
}

// ThreeWheels drops a model too and NoGears empties the gear list, so the counts still match and
// the error comes from the one limit meant.
INSTANTIATE_TEST_SUITE_P(
    Limits, RefusedCar,
    ::testing::Values(
        BadCar{"ThreeWheels", {.wheels = 3, .models = 3}, "at least 4 wheel colliders needed (Wheel_Colliders has 3)"},
        BadCar{"AWheelLeftUnset", {.unsetWheel = 2}, "Wheel_Colliders[2] is not set"},
        BadCar{"AMissingWheelModel", {.models = 3}, "a wheel model for each of the 4 wheel colliders needed"},
        BadCar{"TooFewGearMultipliers", {.gearEntries = 9}, "a gearsPower entry for each of the 10 gears needed (gearsPower has 9)"},
        BadCar{"NoGears", {.gears = 0, .gearEntries = 0}, "numberOfGears must be at least 1 (found 0)"},
        BadCar{"ZeroTopGearSpeed", {.nextGearSpeed = 0.0f}, "nextGearSpeed must not be 0"},
        BadCar{"NoRigidbody", {.rigidbody = false}, "a Rigidbody on the car's own object needed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A car assembled in code meets no loader: it is refused when it starts instead.
TEST(CarBuiltInCode, WithThreeWheelsIsRefusedOnceAtStartAndStaysInert) {
    CarWorld world;
    GameObject& car = world.runtime.createObject("Car");
    car.transform().localPosition = {0, 0.6f, 0};
    car.addComponent<physics::Rigidbody>().mass = 1200.0f;
    auto& controller = car.addComponent<VehicleController2017>();
    for (int i = 0; i < 3; ++i) {
        GameObject& w = world.runtime.createObject(fmt::format("W{}", i), &car);
        controller.Wheel_Colliders.emplace_back(&w.addComponent<physics::WheelCollider>());
        controller.Wheel_Transforms.emplace_back(&world.runtime.createObject(fmt::format("M{}", i), &car));
    }
    controller.gearsPower.assign(10, 1.0f);
    controller.canControll = true;

    test::ExpectLogError expected;
    test::LogRecorder log;
    // Comes before the first frame, so the controller is asked to drive before it has started; the
    // calls further down reach it after its refusal.
    controller.Move(1.0f, 1.0f, false);
    world.frames(30);
    controller.Brake();
    controller.LevelBarake();
    controller.LightIntensity(0, 1.0f);
    world.frames(30);

    int refusals = 0;
    // The comparison adds 1 or 0. Sixty frames and four calls may log the refusal once, not once
    // per frame.
    for (const auto& m : log.messages) refusals += m.text.find("is refused") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(log.contains("VehicleController2017 on \"Car\" is refused: at least 4 wheel colliders needed"));
    EXPECT_TRUE(controller.refused());
    EXPECT_NE(VehicleController2017::instance.get(), &controller);
    for (const auto& w : controller.Wheel_Colliders) {
        EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
        EXPECT_FLOAT_EQ(w->brakeTorque, 0.0f);
        EXPECT_FLOAT_EQ(w->steerAngle, 0.0f);
    }
    EXPECT_EQ(controller.currentGear, 1);   // no gearbox runs
}

}  // namespace
}  // namespace bayline::vehicle
