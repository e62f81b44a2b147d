/*
 * Plays one challenge level through the console of a headless game session. The constructor writes
 * the preferences and then loads the scene, so they are in the store when the level starts. After
 * that a test places the car, lets time pass and queries flags, texts and preferences, each call
 * turning into a console line for the shared session.
 */
#include "challenge_level.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"

namespace bayline::test {

// Layout names count from 1 in two digits, so index 0 gives "ChallengeLevels/Challenge_01".
ChallengeLevel::ChallengeLevel(int levelIndex, const std::vector<std::string>& prefs)
    : layout_(fmt::format("ChallengeLevels/Challenge_{:02}", levelIndex + 1)) {
    game.act(fmt::format("set-pref int LevelID {}", levelIndex));
    game.act("set-pref int LevelNum 1");
    for (const auto& line : prefs) game.act(line);
    game.act("load Day_Car");
    game.act("frames 2");
}

void ChallengeLevel::place(float x, float z, float headingDeg, glm::vec3 velocity) {
    GameObject* car = game.runtime().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    // The tag may sit on a part of the car, so the move goes to the root and takes the whole car
    // along.
    car = car->root();
    car->transform().setPosition({x, 0.6f, z});
    car->transform().setRotation(quatFromEuler({0.0f, headingDeg, 0.0f}));
    // Both velocities are overwritten, or speed and spin from an earlier drive or hit would carry
    // the car off its new spot.
    if (auto* body = car->getComponent<physics::Rigidbody>()) {
        body->velocity = velocity;
        body->angularVelocity = glm::vec3(0.0f);
    }
    // Lets the bay's triggers notice the move, because tests read flags straight after this call.
    game.act("frames 3");
}

void ChallengeLevel::seconds(float s) { game.act(fmt::format("seconds {}", s)); }

bool ChallengeLevel::flag(const std::string& name) { return game.query(fmt::format("get {} ParkingManager.{}", manager(), name)).asBool(); }

bool ChallengeLevel::shows(const std::string& path) { return game.query(fmt::format("get {} active", path)).asBool(); }

int ChallengeLevel::pref(const std::string& key) { return static_cast<int>(game.query("get-pref int " + key).asNumber()); }

float ChallengeLevel::prefFloat(const std::string& key) { return static_cast<float>(game.query("get-pref float " + key).asNumber()); }

std::string ChallengeLevel::text(const std::string& path) { return game.query(fmt::format("get {} text", path)).asString(); }

}  // namespace bayline::test
