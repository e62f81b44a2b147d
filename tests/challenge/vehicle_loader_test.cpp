// The car a challenge level spawns: the stored one when the player owns it, otherwise the
// highest-numbered car owned, car 0 at worst; and only when the scene has no car yet.
#include <string>

#include <gtest/gtest.h>

#include "challenge/vehicle_loader.hpp"
#include "challenge_level.hpp"
#include "platform/core/prefs.hpp"
#include "platform/core/runtime.hpp"
#include "state/keys.hpp"
#include "support/game_session.hpp"

namespace bayline::challenge {
namespace {

struct SpawnCase {
    const char* name;
    int carId;
    std::vector<int> owned;
    int spawned;   // of four cars
};

class CarToSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(CarToSpawn, IsAlwaysACarThePlayerOwns) {
    const SpawnCase& c = GetParam();
    test::GameSession game;
    PrefStore& prefs = game.runtime().prefs();
    prefs.setInt(state::keys::CarId, c.carId);
    for (int car : c.owned) prefs.setInt(state::keys::carOwned(car), state::kYes);
    EXPECT_EQ(VehicleLoader::carToSpawn(prefs, 4), c.spawned);
}

INSTANTIATE_TEST_SUITE_P(Table, CarToSpawn, ::testing::Values(
    SpawnCase{"Owned", 2, {0, 2}, 2}, SpawnCase{"BrowsedNotBought", 3, {0, 1}, 1},
    SpawnCase{"NothingMarkedOwned", 2, {}, 0}, SpawnCase{"PastTheList", 9, {0, 3}, 3},
    SpawnCase{"Negative", -4, {0, 2}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleLoader, SpawnsOneCarAtTheLevelsStart) {
    test::ChallengeLevel level(0);
    const Value cars = level.game.query("find-tag Player");
    ASSERT_TRUE(cars.isArray());
    EXPECT_NEAR(level.game.query("get Car Transform.position").asArray().at(2).asNumber(), 0.0, 0.3);
    EXPECT_TRUE(level.game.query("get Car/Front tag").asString() == "Front");
}

}  // namespace
}  // namespace bayline::challenge
