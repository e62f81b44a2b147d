#pragma once
// Closed-loop driving for tests: holds the keys a player would to keep a speed value and
// stop at a point along the car's lane (the +z axis of the first layouts).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::test {

class KeyboardDriver {
public:
    explicit KeyboardDriver(GameSession& game) : game_(game) {}

    [[nodiscard]] vehicle::VehicleController2017& car() const {
        auto* c = vehicle::VehicleController2017::instance.get();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    [[nodiscard]] float z() const { return car().transform().position().z; }
    [[nodiscard]] float speed() const { return car().currentSpeed; }

    // Keeps about `speedValue` until the car passes `stopZ` (forwards or, with reverse
    // engaged, backwards), then brakes to a standstill. Gives up after `limitSeconds`.
    void driveTo(float stopZ, float speedValue, float limitSeconds = 30.0f) {
        const bool forwards = stopZ > z();
        int frames = 0;
        const int limit = static_cast<int>(limitSeconds * 60);
        while ((forwards ? z() < stopZ : z() > stopZ) && frames++ < limit) {
            setKey("Up", speed() < speedValue);
            game_.act("frames 1");
        }
        setKey("Up", false);
        brakeToStop();
    }
    void brakeToStop() {
        setKey("Down", true);
        for (int i = 0; i < 600 && speed() > 0.05f; ++i) game_.act("frames 1");
        setKey("Down", false);
        game_.act("frames 2");
    }
    void toggleReverse() { game_.act("key tap R"); }

private:
    void setKey(const std::string& key, bool down) {
        bool& state = key == "Up" ? up_ : down_;
        if (state == down) return;
        state = down;
        game_.act("key " + std::string(down ? "down " : "up ") + key);
    }
    GameSession& game_;
    bool up_ = false;
    bool down_ = false;
};

}  // namespace bayline::test
