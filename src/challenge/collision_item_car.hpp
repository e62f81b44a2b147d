#pragma once
// An obstacle car of the parking challenge. A new contact of the player's car counts one
// hit on the level's manager, sounds the alarm, sets the hazard lights blinking and shows
// the hit count; the car then ignores hits for 3 seconds, so one scrape counts once. The
// fourth hit fails the attempt. Once the attempt is over (passed, failed by time, or failed
// by obstacles, two cars struck at once included) a hit counts and sounds nothing.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::render {
class Light;
}

namespace bayline::challenge {

class ParkingManager;

class CollisionItemCar final : public Component {
public:
    Ref<ParkingManager> triggerManager;   // found at start by tag "Manager"; empty once destroyed
    std::vector<Ref<render::Light>> AlarmLights;
    float AlarmDelay = 1.0f;

    static constexpr float kCoolDownSeconds = 3.0f;

    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    [[nodiscard]] bool coolingDown() const { return CanCollid; }

private:
    friend void registerChallengeComponents(Registry& registry);
    Sequence alarmLights();
    Sequence coolDown();

    bool CanCollid = false;   // true: hits are not counted
};

}  // namespace bayline::challenge
