#pragma once
// A challenge level of the shipped game, headless on the real physics, with the player's
// car set down where a test wants it. Level indices are the shipped maps':
//   0 "First Hold"      bay 3.2 m x 6 m at (0, 18) facing +z, no obstacle cars, no clock
//   1 "Between Two"     bay 3 m x 5.8 m at (0, 22); obstacle cars at (-3, 22) and (3, 22)
//   2 "Beat the Clock"  bay at (0, 34); timed, the clock at 0 minutes 59 seconds
#include <string>

#include <glm/glm.hpp>

#include "platform/core/value.hpp"
#include "support/game_session.hpp"

namespace bayline::test {

class ChallengeLevel {
public:
    // Writes the given store values (console set-pref lines) before the scene loads.
    explicit ChallengeLevel(int levelIndex, const std::vector<std::string>& prefs = {});

    // The car set down at rest, then moving at `velocity` (m/s, world); the physics steps
    // see it where it now stands.
    void place(float x, float z, float headingDeg, glm::vec3 velocity = glm::vec3(0.0f));
    void seconds(float s);

    [[nodiscard]] bool flag(const std::string& name);             // a ParkingManager flag
    [[nodiscard]] bool shows(const std::string& path);            // active in the hierarchy
    [[nodiscard]] int pref(const std::string& key);
    [[nodiscard]] float prefFloat(const std::string& key);
    [[nodiscard]] std::string text(const std::string& path);
    [[nodiscard]] std::string manager() const { return layout_ + "/Manager"; }
    [[nodiscard]] const std::string& layout() const { return layout_; }

    GameSession game;

private:
    std::string layout_;
};

}  // namespace bayline::test
