// Free driving in the town on the real game and real physics: the chosen car spawns on
// the street at the map's start, drives the map's tour once round the roundabout and over
// the plaza's big ramp without falling through the world, and the pause panel leads back
// to the garage.
#include <algorithm>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "levelplay/waypoint_driver.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"
#include "town_map.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::tools {
namespace {

constexpr int kFrameLimit = 60 * 90;

glm::vec3 carPosition() { return vehicle::VehicleController2017::instance->gameObject().transform().position(); }

TEST(TownDrive, TheCarSpawnsOnTheStreetDrivesRoundTheRoundaboutAndOverARampAndLeavesForTheGarage) {
    auto map = loadTownMap(townMapFile(BAYLINE_ASSET_DIR));
    ASSERT_TRUE(map) << map.error();
    ASSERT_FALSE(map->ramps.empty());
    ASSERT_FALSE(map->roundabouts.empty());
    test::GameSession game;
    game.act("load Menu");   // a new player's defaults: car 0 owned and chosen
    game.act("load Day_Scene");
    game.act("seconds 1");
    ASSERT_NE(vehicle::VehicleController2017::instance.get(), nullptr) << "the chosen car is spawned";
    const glm::vec3 spawned = carPosition();
    EXPECT_LT(glm::length(glm::vec2(spawned.x, spawned.z) - map->start.at), 0.3f) << "at the map's start";
    EXPECT_NEAR(spawned.y, 0.6f, 0.15f) << "standing on its wheels on the asphalt";

    // The tour ends standing still at its last waypoint.
    const glm::vec2 end = map->route.back().to.back();
    levelplay::DriverSettings settings;
    settings.holdAtEnd = true;
    levelplay::WaypointDriver driver(game.runtime(), map->route, settings, [end](Runtime&) {
        const glm::vec3 p = carPosition();
        const bool there = glm::length(glm::vec2(p.x, p.z) - end) < 1.0f &&
                           vehicle::VehicleController2017::instance->currentSpeed < 0.3f;
        return std::optional<levelplay::LevelSignals>(levelplay::LevelSignals{there, false, 0});
    });
    const auto& ring = map->roundabouts.front();
    const auto& ramp = map->ramps.front();
    int sides = 0;   // the ring's far sides, east, north and west, as the car passes them
    float lowest = spawned.y;
    float highestOnRamp = 0.0f;
    int frames = 0;
    for (; frames < kFrameLimit && driver.outcome() == levelplay::DriveOutcome::Driving; ++frames) {
        driver.step();
        game.act("frames 1");
        const glm::vec3 p = carPosition();
        lowest = std::min(lowest, p.y);
        const glm::vec2 fromRing = glm::vec2(p.x, p.z) - ring.at;
        const float r = glm::length(fromRing);
        if (r > ring.island && r < ring.radius) {
            const glm::vec2 inTurn[] = {{1, 0}, {0, 1}, {-1, 0}};
            if (sides < 3 && glm::dot(fromRing / r, inTurn[sides]) > 0.95f) ++sides;
        }
        if (glm::length(glm::vec2(p.x, p.z) - ramp.at) < ramp.top * 0.5f) highestOnRamp = std::max(highestOnRamp, p.y);
    }
    driver.releaseKeys();
    EXPECT_EQ(driver.outcome(), levelplay::DriveOutcome::Parked) << driver.note();
    EXPECT_EQ(sides, 3) << "in from the south and round the island, kept on the left, back to the south";
    EXPECT_GT(frames, 60 * 20) << "the whole tour driven";
    EXPECT_GT(lowest, 0.3f) << "never below the asphalt";
    EXPECT_GT(highestOnRamp, 0.6f + ramp.rise - 0.2f) << "up on the ramp's deck";

    game.act("key tap Escape");
    EXPECT_TRUE(game.query("get Canvas/PausePanel active").asBool());
    game.act("click Canvas/PausePanel/Window/Garage");
    for (int i = 0; i < 300 && game.query("scene").find("name")->asString() != "Garage"; ++i) game.act("frames 1");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage");
}

}  // namespace
}  // namespace bayline::tools
