// Every car of the garage's list is a whole car of its own and can be driven to a park in
// both flows: its template carries what the game's rules look for, its measures differ from
// every other car's, and the waypoint driver parks it, on a plan made for that car, in the
// first level of the level-play flow and the first challenge level.
#include <set>
#include <string>
#include <tuple>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "challenge/challenge_maps.hpp"
#include "challenge/challenge_outcome.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/waypoint_driver.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/physics/colliders.hpp"
#include "support/game_session.hpp"
#include "vehicle/car_dimensions.hpp"
#include "vehicle/upgrade_loader.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::challenge {
namespace {

// The garage's list, in its order (car numbers).
const char* const kCars[] = {"Car", "CarSport", "CarHatchback", "CarEstate", "CarPickup", "CarVan"};
// Must equal the number of names in kCars: it sets the range of test parameters that index the
// list, and the number of distinct measures expected.
constexpr int kCarCount = 6;
// 5400 frames, or 90 seconds at 60 frames a second. A drive that is still undecided by then ends
// with the outcome Driving and fails the Parked check.
constexpr int kDriveFrames = 60 * 90;

// Builds each template in one session without loading a level. A failed ASSERT ends the whole
// test, leaving the later cars unchecked, while a failed EXPECT lets the loop go on.
TEST(EveryCar, CarriesWhatTheRulesLookForAndMeasuresItsOwn) {
    test::GameSession game;
    Runtime& rt = game.runtime();
    std::set<std::tuple<float, float, float>> measures;   // wheelbase, length, width
    for (const char* name : kCars) {
        auto asset = rt.assets().load<TemplateAsset>(name);
        ASSERT_TRUE(asset) << name << ": " << asset.error();
        auto made = buildTemplate(rt, (*asset)->document, (*asset)->file);
        ASSERT_TRUE(made) << name << ": " << made.error();
        const GameObject& car = **made;
        EXPECT_EQ(car.tag, "Player") << name;
        for (const char* part : {"Parking", "Front", "Back", "Connect_Trigger", "IndicatorLeft", "IndicatorRight",
                                 "BrakeLightL", "BrakeLightR", "ReverseLightL", "ReverseLightR", "HeadLampL",
                                 "HeadLampR", "PlateFront", "PlateRear", "Neon"})
            EXPECT_NE(car.findChild(part), nullptr) << name << " has no " << part;
        // A missing marker yields an empty tag, so the comparison fails with a message instead of
        // dereferencing null.
        EXPECT_EQ(car.findChild("Front") ? car.findChild("Front")->tag : "", "Front") << name;
        EXPECT_EQ(car.findChild("Back") ? car.findChild("Back")->tag : "", "Back") << name;
        // The bay volumes go by the tag of the collider that enters them, not by the car's root,
        // so each solid part needs the Player tag itself. Triggers are skipped: the markers carry
        // tags of their own.
        for (const auto* collider : car.getComponentsInChildren<physics::Collider>(true))
            if (!collider->isTrigger) {
                EXPECT_EQ(collider->gameObject().tag, "Player") << name << ": solid collider on " << collider->gameObject().name;
            }
        const auto d = vehicle::dimensionsOf(car);
        ASSERT_TRUE(d) << name;
        // The wheels sit inside the footprint, and the parking detector's corners on its edge.
        EXPECT_LT(d->wheelBase, d->length) << name;
        EXPECT_LT(d->track, d->width) << name;
        const auto corners = car.findChild("Parking")->getComponents<physics::BoxCollider>();
        ASSERT_EQ(corners.size(), 4u) << name;
        // The first corner's offset from the car's middle is half a side, so doubling it gives the
        // full one: a centre at z = 2.2 means a length of 4.4 m. The absolute value makes it
        // irrelevant which corner comes first.
        EXPECT_NEAR(std::abs(corners[0]->center.z) * 2.0f, d->length, 0.05f) << name;
        EXPECT_NEAR(std::abs(corners[0]->center.x) * 2.0f, d->width, 0.05f) << name;
        // The set drops a triple only when all three numbers match exactly, so cars may share a
        // wheelbase or a width and still count as different.
        measures.insert({d->wheelBase, d->length, d->width});
    }
    EXPECT_EQ(measures.size(), static_cast<std::size_t>(kCarCount)) << "two cars share their measures";
}

// The parameter is the car number, which is also the index into kCars.
class CarParks : public ::testing::TestWithParam<int> {
protected:
    // Call this before the load: the car is picked from these preferences when the level starts.
    void choose(test::GameSession& game) const {
        game.act(fmt::format("set-pref int Car{} 3", GetParam()));
        game.act(fmt::format("set-pref int CarID {}", GetParam()));
    }
    // Drives `legs` until the level decides; the outcome and the driver's note.
    static std::pair<levelplay::DriveOutcome, std::string> drive(test::GameSession& game, levelplay::WaypointDriver& driver) {
        // The driver steps before the frame runs, so the frame sees the keys it has just set. The
        // outcome is tested first, so no further step is made once the level has decided.
        for (int frames = 0; driver.outcome() == levelplay::DriveOutcome::Driving && frames < kDriveFrames; ++frames) {
            driver.step();
            game.act("frames 1");
        }
        // Runs after a timeout as well, so no key stays held once the drive is over.
        driver.releaseKeys();
        return {driver.outcome(), driver.note()};
    }
    // The planner's view of the car in play.
    static planner::CarShape carInPlay() {
        // The instance belongs to the loaded scene, so this is only meaningful after the load.
        // With no controller, or a car that cannot be measured, the planner gets a default shape.
        const auto* controller = vehicle::VehicleController2017::instance.get();
        const auto d = controller ? vehicle::dimensionsOf(controller->gameObject()) : std::nullopt;
        return d ? levelplay::plannedShapeOf(*d) : planner::CarShape{};
    }
};

TEST_P(CarParks, InTheFirstChallengeLevel) {
    // The plan comes from the map file while the game loads its own level, so this index and the
    // LevelID below must name the same one.
    auto map = levelplay::loadLevelMap(challengeMapFolder(BAYLINE_ASSET_DIR) / challengeMapFileName(0));
    ASSERT_TRUE(map) << map.error();
    test::GameSession game;
    choose(game);
    game.act("set-pref int LevelID 0");
    game.act("load Day_Car");
    const auto* controller = vehicle::VehicleController2017::instance.get();
    ASSERT_NE(controller, nullptr);
    const auto* loader = controller->getComponent<vehicle::UpgradeLoader>();
    ASSERT_NE(loader, nullptr);
    // Checked before driving, since a fallback car could park just as well and hide that the
    // choice was ignored.
    EXPECT_EQ(loader->CarID, GetParam()) << "the chosen car was not spawned";
    levelplay::DriverSettings settings;
    // A challenge passes only after the car has stayed in the bay for the whole hold, so reaching
    // the last waypoint is not enough.
    settings.holdAtEnd = true;
    settings.replan = true;
    // The plan is made after the load because carInPlay measures the spawned car. The callback
    // translates the challenge's attempt into the driver's signals, and returns nothing while
    // there is no attempt to read.
    levelplay::WaypointDriver driver(game.runtime(), levelplay::legsOf(levelplay::planLevel(*map, BAYLINE_ASSET_DIR, carInPlay()), false),
                                     settings, [](Runtime& rt) -> std::optional<levelplay::LevelSignals> {
        const auto a = readAttempt(rt);
        if (!a) return std::nullopt;
        return levelplay::LevelSignals{a->passed, a->failed, a->hits};
    });
    const auto [outcome, note] = drive(game, driver);
    EXPECT_EQ(outcome, levelplay::DriveOutcome::Parked) << kCars[GetParam()] << ": " << note;
    // Checked apart from the outcome, because a challenge can still be passed with up to three
    // hits.
    EXPECT_EQ(driver.crashes(), 0) << kCars[GetParam()];
}

TEST_P(CarParks, InTheFirstLevel) {
    auto map = levelplay::loadLevelMap(std::filesystem::path(BAYLINE_ASSET_DIR) / "levels" / levelplay::levelMapFileName(0));
    ASSERT_TRUE(map) << map.error();
    test::GameSession game;
    choose(game);
    game.act("set-pref int CurrentLevel 0");
    game.act("load 1");
    // The level's own car takes the chosen car's shape.
    auto asset = game.runtime().assets().load<TemplateAsset>(kCars[GetParam()]);
    ASSERT_TRUE(asset) << asset.error();
    // A second copy of the chosen car, built only to be measured against the one the level put
    // into play.
    auto chosen = buildTemplate(game.runtime(), (*asset)->document, (*asset)->file);
    ASSERT_TRUE(chosen) << chosen.error();
    const auto* controller = vehicle::VehicleController2017::instance.get();
    ASSERT_NE(controller, nullptr);
    const auto want = vehicle::dimensionsOf(**chosen), got = vehicle::dimensionsOf(controller->gameObject());
    // Both are optional, so this must hold before either is dereferenced below.
    ASSERT_TRUE(want && got);
    EXPECT_FLOAT_EQ(got->wheelBase, want->wheelBase);
    EXPECT_FLOAT_EQ(got->length, want->length);
    EXPECT_FLOAT_EQ(got->track, want->track);
    levelplay::DriverSettings settings;
    settings.replan = true;
    // Unlike the challenge test, this passes no signal callback and leaves holdAtEnd at its
    // default.
    levelplay::WaypointDriver driver(game.runtime(), levelplay::legsOf(levelplay::planLevel(*map, BAYLINE_ASSET_DIR, carInPlay()), true),
                                     settings);
    const auto [outcome, note] = drive(game, driver);
    EXPECT_EQ(outcome, levelplay::DriveOutcome::Parked) << kCars[GetParam()] << ": " << note;
    EXPECT_EQ(driver.crashes(), 0) << kCars[GetParam()];
}

// The range excludes its end, giving cars 0 to 5, and each case is named after its template, so a
// failure reads as CarVan rather than 5.
INSTANTIATE_TEST_SUITE_P(Garage, CarParks, ::testing::Range(0, kCarCount),
                         [](const auto& info) { return std::string(kCars[info.param]); });

}  // namespace
}  // namespace bayline::challenge
